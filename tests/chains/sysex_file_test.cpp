// .syx and Standard MIDI File import and export.
#include <gtest/gtest.h>

#include "files/sysex_file.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

std::vector<Byte> randomSlice(DataKind kind, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Byte> bytes(dataKindDef(kind).length);
  for (Byte& b : bytes) b = static_cast<Byte>(random() % 128);
  // No message carries the spare byte or the unused tail of the system item.
  if (kind == DataKind::kUserData || kind == DataKind::kBuffer) bytes.back() = 0;
  if (kind == DataKind::kBuffer || kind == DataKind::kSystem) {
    std::fill(bytes.begin() + 65, bytes.begin() + 447, Byte{0});
  }
  return bytes;
}

TEST(SysexFile, EveryKindRoundTripsThroughASyxFile) {
  for (const DataKindDef& def : dataKinds()) {
    const auto slice = randomSlice(def.kind, static_cast<std::uint32_t>(def.length));
    const auto messages = exportSysex(def.kind, slice, 0x10);
    ASSERT_FALSE(messages.empty()) << def.description;
    const auto file = joinMessages(messages);
    const auto read = readSysexFile(file);
    EXPECT_TRUE(read.problems.empty()) << def.description;
    Rig rig;
    const auto report = importSysex(rig.engine, read.messages);
    EXPECT_TRUE(report.skipped.empty()) << def.description;
    EXPECT_EQ(report.imported, messages.size()) << def.description;
    EXPECT_EQ(takeSlice(rig.session.images, def.kind), slice) << def.description;
    EXPECT_TRUE(rig.tap.sent.empty()) << "an import sends nothing: " << def.description;
  }
  // A user patch bank goes to 30 n ..., the single patch to the temporary patch.
  const auto bank = exportSysex(DataKind::kPatchBank, randomSlice(DataKind::kPatchBank, 1), 0x10);
  EXPECT_EQ(toHex(parseExclusive(bank.front()).message->address), "30 00 00 00");
  EXPECT_EQ(toHex(parseExclusive(bank.back()).message->address), "30 7F 45 60");
  const auto single =
      exportSysex(DataKind::kSinglePatch, randomSlice(DataKind::kSinglePatch, 2), 0x10);
  EXPECT_EQ(toHex(parseExclusive(single.front()).message->address), "1F 00 00 00");
  EXPECT_EQ(single.size(), 4u + 1u + 4u + 88u);
}

TEST(SysexFile, ADamagedMessageIsNamedAndTheRestImported) {
  auto messages = exportSysex(DataKind::kSinglePatch, randomSlice(DataKind::kSinglePatch, 3), 0x10);
  messages[4][messages[4].size() - 2] ^= 0x01;  // the tone mix table
  const Message identity{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x10, 0x01, 0, 0, 0, 1, 0, 0, 0xF7};
  messages.push_back(identity);
  Rig rig;
  const auto report = importSysex(rig.engine, readSysexFile(joinMessages(messages)).messages);
  EXPECT_EQ(report.imported, 96u);
  ASSERT_EQ(report.skipped.size(), 2u);
  EXPECT_EQ(report.skipped[0], "message 5: bad checksum (1F 00 10 00)");
  EXPECT_EQ(report.skipped[1], "message 98: a universal message");
  const auto tmt = readBlock(rig.session.images, {ItemKind::kPatch, 32, BlockId::kTmt, 0}, 0, 41);
  EXPECT_EQ(tmt, std::vector<Byte>(41, 0));
}

TEST(SysexFile, StreamSplitting) {
  struct Case {
    const char* what;
    const char* hex;
    std::size_t messages;
    std::size_t problems;
  };
  const Case cases[] = {
      {"two messages", "F0 01 F7 F0 02 F7", 2, 0},
      {"clock bytes inside a message", "F0 01 F8 02 FE F7", 1, 0},
      {"cut short by the next message", "F0 01 F0 02 F7", 1, 1},
      {"cut short by a note", "F0 01 90 40 40 F0 02 F7", 1, 2},
      {"cut short by the end", "F0 01 F7 F0 02", 1, 1},
      {"stray bytes", "00 F7 F0 01 F7", 1, 1},
      {"empty", "", 0, 0},
  };
  for (const Case& c : cases) {
    const auto split = splitSysexStream(*parseHexBytes(c.hex));
    EXPECT_EQ(split.messages.size(), c.messages) << c.what;
    EXPECT_EQ(split.problems.size(), c.problems) << c.what;
  }
  const auto clocked = splitSysexStream(*parseHexBytes("F0 01 F8 02 F7"));
  EXPECT_EQ(clocked.messages[0], (Message{0xF0, 0x01, 0x02, 0xF7}));
}

// A Standard MIDI File of format 1: a tempo track, and a track whose data sets are split
// into an F0 packet and F7 continuation packets among notes with running status.
std::vector<Byte> midiFile(const Message& dataSet) {
  auto be32 = [](std::vector<Byte>& v, std::uint32_t n) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<Byte>(n >> s));
  };
  std::vector<Byte> tempo{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
  std::vector<Byte> track{0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40};  // running status
  const std::size_t firstPart = 20;
  track.push_back(0x00);
  track.push_back(0xF0);
  track.push_back(static_cast<Byte>(firstPart - 1));
  track.insert(track.end(), dataSet.begin() + 1, dataSet.begin() + static_cast<long>(firstPart));
  const std::size_t rest = dataSet.size() - firstPart;
  track.push_back(0x81);  // delta 128: a VLQ of two bytes
  track.push_back(0x00);
  track.push_back(0xF7);
  track.push_back(0x81);  // length as a VLQ of two bytes
  track.push_back(static_cast<Byte>(rest - 128));
  track.insert(track.end(), dataSet.begin() + static_cast<long>(firstPart), dataSet.end());
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  std::vector<Byte> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0x01, 0xE0};
  for (const auto* t : {&tempo, &track}) {
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    be32(file, static_cast<std::uint32_t>(t->size()));
    file.insert(file.end(), t->begin(), t->end());
  }
  return file;
}

TEST(SysexFile, MidiFilesWithContinuedExclusiveEvents) {
  std::vector<Byte> tone(137);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = static_cast<Byte>(i % 128);
  const Message dataSet = frameDT1(makeSyxHeader(0x10), Address{{0x1F, 0, 0x22, 0}}, tone);
  ASSERT_GT(dataSet.size() - 20, 128u);
  const auto read = readSysexFile(midiFile(dataSet));
  EXPECT_TRUE(read.problems.empty()) << read.problems.front();
  ASSERT_EQ(read.messages.size(), 1u);
  EXPECT_EQ(read.messages[0], dataSet);
  Rig rig;
  const auto report = importSysex(rig.engine, read.messages);
  EXPECT_EQ(report.imported, 1u);
  EXPECT_EQ(readBlock(rig.session.images, {ItemKind::kPatch, 32, BlockId::kTone, 1}, 0, 137), tone);

  // Damaged files say where they went wrong and never read past their end.
  auto cut = midiFile(dataSet);
  cut.resize(cut.size() - 30);
  EXPECT_FALSE(readSysexFile(cut).problems.empty());
  EXPECT_FALSE(readSysexFile(*parseHexBytes("4D 54 68 64 00 00 00 06 00 05")).problems.empty());
}

}  // namespace
}  // namespace quillon
