// .syx and Standard MIDI File import and export.
#include <gtest/gtest.h>

#include "files/sysex_file.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

// Fills a slice of the kind's length with random bytes below 128, so each is a valid exclusive
// data byte; the fixed seed makes every run see the same bytes.
std::vector<Byte> randomSlice(DataKind kind, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Byte> bytes(dataKindDef(kind).length);
  for (Byte& b : bytes) b = static_cast<Byte>(random() % 128);
  // No message carries the spare byte or the unused tail of the system item.
  if (kind == DataKind::kUserData || kind == DataKind::kBuffer) bytes.back() = 0;
  // Bytes 65 to 446 of the buffer and system slices are never sent, so they are zeroed; otherwise
  // the round trip below could not compare equal.
  if (kind == DataKind::kBuffer || kind == DataKind::kSystem) {
    std::fill(bytes.begin() + 65, bytes.begin() + 447, Byte{0});
  }
  return bytes;
}

// Each data kind is exported, joined into a .syx file, read back and imported into a fresh Rig,
// and the rebuilt slice must equal the one exported.
TEST(SysexFile, EveryKindRoundTripsThroughASyxFile) {
  for (const DataKindDef& def : dataKinds()) {
    // The kind's length serves as the seed, so each kind gets different but repeatable bytes.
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
    // Importing only writes the images; the Rig's tap shows that no message went out to the
    // module.
    EXPECT_TRUE(rig.tap.sent.empty()) << "an import sends nothing: " << def.description;
  }
  // A user patch bank goes to 30 n ..., the single patch to the temporary patch.
  const auto bank = exportSysex(DataKind::kPatchBank, randomSlice(DataKind::kPatchBank, 1), 0x10);
  EXPECT_EQ(toHex(parseExclusive(bank.front()).message->address), "30 00 00 00");
  EXPECT_EQ(toHex(parseExclusive(bank.back()).message->address), "30 7F 45 60");
  const auto single =
      exportSysex(DataKind::kSinglePatch, randomSlice(DataKind::kSinglePatch, 2), 0x10);
  EXPECT_EQ(toHex(parseExclusive(single.front()).message->address), "1F 00 00 00");
  // A single patch exports 97 messages: 4 + 1 + 4 + 88 block sets.
  EXPECT_EQ(single.size(), 4u + 1u + 4u + 88u);
}

TEST(SysexFile, ADamagedMessageIsNamedAndTheRestImported) {
  auto messages = exportSysex(DataKind::kSinglePatch, randomSlice(DataKind::kSinglePatch, 3), 0x10);
  // The second-to-last byte is the checksum before F7, so flipping its low bit damages the fifth
  // message, counted from 1 in the report.
  messages[4][messages[4].size() - 2] ^= 0x01;  // the tone mix table
  // A universal message appended after the 97 exported ones becomes message 98 and is reported as
  // skipped, not damaged.
  const Message identity{0xF0, 0x7E, 0x10, 0x06, 0x02, 0x41, 0x10, 0x01, 0, 0, 0, 1, 0, 0, 0xF7};
  messages.push_back(identity);
  Rig rig;
  const auto report = importSysex(rig.engine, readSysexFile(joinMessages(messages)));
  // 96 = 97 exported messages less the one refused for its checksum.
  EXPECT_EQ(report.imported, 96u);
  EXPECT_EQ(report.refused, 1u);
  ASSERT_EQ(report.damaged.total(), 1u);
  EXPECT_EQ(report.damaged[0], "message 5: bad checksum (1F 00 10 00)");
  ASSERT_EQ(report.skipped.total(), 1u);
  EXPECT_EQ(report.skipped[0], "message 98: a universal message");
  EXPECT_EQ(report.incomplete, (std::vector<SliceItem>{{ItemKind::kPatch, kTemporaryIndex}}));
  // The tone mix table of the fresh Rig stays all zero because its only message was refused.
  const auto tmt = readBlock(rig.session.images, {ItemKind::kPatch, 32, BlockId::kTmt, 0}, 0, 41);
  EXPECT_EQ(tmt, std::vector<Byte>(41, 0));
}

// Each case gives the hex stream, the number of messages it should yield and the number of
// problems reported.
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
    // The hex strings here are well formed, so the parsed optional is taken directly.
    const auto split = splitSysexStream(*parseHexBytes(c.hex));
    EXPECT_EQ(split.messages.size(), c.messages) << c.what;
    EXPECT_EQ(split.problems.total(), c.problems) << c.what;
  }
  // Realtime bytes such as F8 inside a message are dropped, leaving the message as if they had
  // never been there.
  const auto clocked = splitSysexStream(*parseHexBytes("F0 01 F8 02 F7"));
  EXPECT_EQ(clocked.messages[0], (Message{0xF0, 0x01, 0x02, 0xF7}));
}

// A Standard MIDI File of format 1: a tempo track, and a track whose data sets are split
// into an F0 packet and F7 continuation packets among notes with running status.
std::vector<Byte> midiFile(const Message& dataSet) {
  // Writes a number as four big-endian bytes, the form of a chunk length.
  auto be32 = [](std::vector<Byte>& v, std::uint32_t n) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<Byte>(n >> s));
  };
  std::vector<Byte> tempo{0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x2F, 0x00};
  std::vector<Byte> track{0x00, 0x90, 0x3C, 0x40, 0x10, 0x3E, 0x40};  // running status
  // The first packet holds the data set's first 20 bytes; its length byte is 19 because the F0
  // status is not counted.
  const std::size_t firstPart = 20;
  track.push_back(0x00);
  track.push_back(0xF0);
  track.push_back(static_cast<Byte>(firstPart - 1));
  track.insert(track.end(), dataSet.begin() + 1, dataSet.begin() + static_cast<long>(firstPart));
  // The continuation length is written as 81 then rest - 128, which only holds for 128 <= rest <
  // 256.
  const std::size_t rest = dataSet.size() - firstPart;
  // 81 00 is a delta of 128 ticks.
  track.push_back(0x81);  // delta 128: a VLQ of two bytes
  track.push_back(0x00);
  track.push_back(0xF7);
  track.push_back(0x81);  // length as a VLQ of two bytes
  track.push_back(static_cast<Byte>(rest - 128));
  track.insert(track.end(), dataSet.begin() + static_cast<long>(firstPart), dataSet.end());
  track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
  // Header chunk: MThd, length 6, format 1, two tracks, 0x01E0 = 480 ticks a quarter note.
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
  // A 137-byte data set after a 6-byte header and 4-byte address: 149 bytes in all, so rest is 129
  // and its length is written 81 01.
  const Message dataSet = frameDT1(makeSyxHeader(0x10), Address{{0x1F, 0, 0x22, 0}}, tone);
  // Holds midiFile to its two-byte length.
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
  // Dropping 30 bytes leaves the track shorter than its chunk length says.
  cut.resize(cut.size() - 30);
  EXPECT_FALSE(readSysexFile(cut).problems.empty());
  // A header chunk that claims 6 bytes but holds only 2.
  EXPECT_FALSE(readSysexFile(*parseHexBytes("4D 54 68 64 00 00 00 06 00 05")).problems.empty());
}

TEST(SysexFile, ShortDataSetsAreStoredAsTheyStand) {
  struct Case {
    const char* what;
    Address address;
    std::vector<Byte> data;
    // For example, address 02 00 00 0C gives 15 + 12 = 27: the system common bytes start at 15 and
    // this set begins 12 bytes in.
    std::size_t imageOffset;  // in XV_Buffer
  };
  const Case cases[] = {
      {"three setup bytes", Address{{0x01, 0, 0, 0x0A}}, {1, 1, 1}, 10},
      {"four system common bytes", Address{{0x02, 0, 0, 0x0C}}, {0x40, 0x41, 0x42, 0x43}, 15 + 12},
      {"a system EQ set", Address{{0x02, 0, 0x02, 0}}, {1, 2, 3, 4, 5, 6, 7}, 48},
      {"one patch byte", Address{{0x1F, 0, 0, 0x0E}}, {0x55}, *itemBase(ItemKind::kPatch, 32) + 14},
  };
  for (const Case& c : cases) {
    Rig rig;
    const auto report = importSysex(
        rig.engine, std::vector<Message>{frameDT1(makeSyxHeader(0x10), c.address, c.data)});
    EXPECT_EQ(report.imported, 1u) << c.what;
    const auto bytes = rig.session.XV_Buffer.bytes();
    EXPECT_EQ(std::vector<Byte>(bytes.begin() + static_cast<long>(c.imageOffset),
                                bytes.begin() + static_cast<long>(c.imageOffset + c.data.size())),
              c.data)
        << c.what;
    // Running the Rig lets any scheduled send happen, so an empty tap means none was queued.
    rig.run();
    EXPECT_TRUE(rig.tap.sent.empty()) << c.what;
  }
}

// checkDataSet sorts messages into data, damaged, outside the map and skipped; only a message
// meant for this module can be damaged.
TEST(SysexFile, DamageIsToldFromWhatIsMeantForOthers) {
  const SyxHeader h = makeSyxHeader(0x10);
  const Address common{{0x30, 0x05, 0, 0}};
  struct Case {
    const char* what;
    Message message;
    SetFate fate;
  };
  Message noData = frameDT1(h, common, std::vector<Byte>{1});
  noData.erase(noData.begin() + 10);  // F0 41 10 00 10 12 30 05 00 00 sum F7
  // The checksum is recomputed over the address alone, so the missing data is the only fault.
  noData[10] = SyxChecksum(std::vector<Byte>{0x30, 0x05, 0, 0});
  Message otherModel = frameDT1(h, common, std::vector<Byte>{1, 2});
  // A header byte is changed so the message names another model; it is skipped, not counted as
  // damage.
  otherModel[4] = 0x6A;
  // Good data fills 79 bytes from offset 0, so 3 bytes at 0x4E (78) run 2 bytes past the block.
  const Case cases[] = {
      {"good data", frameDT1(h, common, std::vector<Byte>(79, 1)), SetFate::kData},
      {"no data", noData, SetFate::kDamaged},
      {"past its block", frameDT1(h, Address{{0x30, 0x05, 0, 0x4E}}, std::vector<Byte>(3, 1)),
       SetFate::kDamaged},
      {"outside the map", frameDT1(h, Address{{0x50, 0, 0, 0}}, std::vector<Byte>{1}),
       SetFate::kOutsideMap},
      {"a request", frameRQ1(h, common, sizeField(79)), SetFate::kSkipped},
      {"another model", otherModel, SetFate::kSkipped},
      {"a universal message", Message{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, SetFate::kSkipped},
  };
  for (const Case& c : cases) EXPECT_EQ(checkDataSet(c.message).fate, c.fate) << c.what;

  // A file that ends inside its last message names the item it leaves incomplete.
  auto messages = exportSysex(DataKind::kSinglePatch, randomSlice(DataKind::kSinglePatch, 4), 0x10);
  auto bytes = joinMessages(messages);
  // Cutting 5 bytes from the end lands inside the last message, the last split key.
  bytes.resize(bytes.size() - 5);  // inside the last split key
  const auto read = readSysexFile(bytes);
  EXPECT_EQ(read.damage, 1u);
  Rig rig;
  const auto report = importSysex(rig.engine, read);
  EXPECT_EQ(report.incomplete, (std::vector<SliceItem>{{ItemKind::kPatch, kTemporaryIndex}}));
}

// Two million F0 bytes each open a message that the next cuts short, so each counts as a problem.
TEST(SysexFile, HostileStreamsStayBounded) {
  const std::vector<Byte> flood(2'000'000, 0xF0);
  const auto read = splitSysexStream(flood);
  EXPECT_EQ(read.problems.total(), 2'000'000u);
  // Only kKept problems are stored; the rest are counted, and with 1,999,000 left over the last
  // line says how many more.
  EXPECT_EQ(read.problems.kept().size(), ProblemList::kKept);
  EXPECT_EQ(read.problems.lines().back(), "... and 1,999,000 more");
  EXPECT_TRUE(read.messages.empty());
  // None of the cut messages is long enough to hold an address, so no item is named incomplete.
  EXPECT_TRUE(read.truncated.empty());  // too short to name an address
}

TEST(SysexFile, MidiExportIsAStandardMidiFileThatReadsBack) {
  const auto messages =
      exportSysex(DataKind::kSingleRhythm, randomSlice(DataKind::kSingleRhythm, 5), 0x10);
  // The exported file is format 0 with one track at 500 ticks a quarter note.
  const auto file = midiFileOf(messages);
  // MThd, 6 bytes, format 0, one track, 500 ticks a quarter note.
  EXPECT_EQ(hexBytes(std::span<const Byte>(file).first(14)),
            "4D 54 68 64 00 00 00 06 00 00 00 01 01 F4");
  EXPECT_EQ(hexBytes(std::span<const Byte>(file).last(4)), "00 FF 2F 00");
  const auto read = readSysexFile(file);
  EXPECT_TRUE(read.problems.empty());
  EXPECT_EQ(read.messages, messages);
  // The second event waits for the first message's cable time (30 bytes: 9.6 ms) + 20 ms.
  const std::size_t second = 14 + 8 + 7 + 3 + (messages[0].size() - 1);
  EXPECT_EQ(file[second], 30);
  EXPECT_EQ(file[second + 1], 0xF0);
}

}  // namespace
}  // namespace quillon
