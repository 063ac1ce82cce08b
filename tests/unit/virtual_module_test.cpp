/*
 * Exercises a virtual sound module. It answers RQ1 requests with data sets from its own memory,
 * stores incoming data sets block by block and answers identity requests. It also loads sounds
 * chosen by the setup or by bank select and program change, names card items from name files, and
 * saves and loads its memory as a file. Its part count and whole-blocks-only setting decide which
 * addresses it answers. A VirtualLink connects a module to a manually stepped scheduler, delays
 * bytes at a modelled cable speed and can drop or corrupt answers from a seeded draw.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "device/address.h"
#include "device/names.h"
#include "device/requests.h"
#include "emulator/start_content.h"
#include "emulator/virtual_link.h"
#include "emulator/virtual_module_file.h"
#include "files/card_names.h"
#include "files/file_io.h"
#include "params/param_tables.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

// Dereferences without checking, so every literal must parse.
Message bytes(const char* hex) {
  return *parseHexBytes(hex);
}

TEST(VirtualModule, AnswersOnlyWhatTheModuleAnswers) {
  struct Case {
    const char* what;
    const char* request;
    std::size_t answerBytes;  // 0: no answer
  };
  // An answer is the block's data bytes plus 12 framing bytes. Size 4E against the block's 4F, an
  // address in no block, a bad checksum or a foreign device id each get no answer. The identity
  // reply is 15 bytes.
  const Case cases[] = {
      {"temporary patch common", "F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 12 F7", 79 + 12},
      {"setup", "F0 41 10 00 10 11 01 00 00 00 00 00 00 0F 70 F7", 15 + 12},
      {"rhythm tone 87, carried", "F0 41 10 00 10 11 1F 11 3E 00 00 00 01 41 50 F7", 193 + 12},
      {"user patch name scan", "F0 41 10 00 10 11 30 05 00 00 00 00 00 0E 3D F7", 14 + 12},
      {"part bank select", "F0 41 10 00 10 11 10 00 3F 04 00 00 00 03 2A F7", 3 + 12},
      {"a size the block does not have", "F0 41 10 00 10 11 1F 00 00 00 00 00 00 4E 13 F7", 0},
      {"an address in no block", "F0 41 10 00 10 11 50 00 00 00 00 00 00 4F 61 F7", 0},
      {"part 17 and beyond are patches too", "F0 41 10 00 10 11 15 00 00 00 00 00 00 4F 1C F7",
       79 + 12},
      {"bad checksum", "F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 13 F7", 0},
      {"another device id", "F0 41 11 00 10 11 1F 00 00 00 00 00 00 4F 12 F7", 0},
      {"identity request", "F0 7E 7F 06 01 F7", 15},
      {"identity request to our id", "F0 7E 10 06 01 F7", 15},
      {"identity request to another id", "F0 7E 11 06 01 F7", 0},
  };
  for (const Case& c : cases) {
    // A new module per case keeps one case's stores out of the next, and 32 parts let part-17
    // addresses be answered.
    VirtualModule module;
    module.setPartCount(32);
    const auto answers = module.receive(bytes(c.request));
    if (c.answerBytes == 0) {
      EXPECT_TRUE(answers.empty()) << c.what;
    } else {
      ASSERT_EQ(answers.size(), 1u) << c.what;
      EXPECT_EQ(answers[0].size(), c.answerBytes) << c.what;
    }
  }
  // The identity request is sent to id 7F, which addresses every device, and the reply carries the
  // module's own id 0x13 in its third byte.
  VirtualModule module(0x13);
  EXPECT_EQ(hexBytes(module.receive(bytes("F0 7E 7F 06 01 F7")).at(0)),
            "F0 7E 13 06 02 41 10 01 00 00 00 01 00 00 F7");
}

TEST(VirtualModule, AModelAnswersOnlyForItsPartsAndMayWantWholeBlocks) {
  struct Case {
    const char* what;
    Address address;
    std::size_t size;
    int parts;
    bool wholeOnly;
    bool answered;
    bool stored;  // a data set of that size at that address
  };
  const Address part17{{0x15, 0, 0, 0}}, part16Rhythm{{0x14, 0x70, 0, 0}};
  const Address part17Block{{0x10, 0, 0x30, 0}}, part16Block{{0x10, 0, 0x2F, 0}};
  const Address userName{{0x30, 0x05, 0, 0}};
  // A 16-part model answers part 16 but not part 17, at either the patch address or the part
  // block. Whole-blocks-only refuses the 14-byte name read but answers the full 79 bytes at the
  // same address.
  const Case cases[] = {
      {"part 17 patch, 16 parts", part17, 79, 16, false, false, false},
      {"part 17 patch, 32 parts", part17, 79, 32, false, true, true},
      {"part 16 rhythm set, 16 parts", part16Rhythm, 18, 16, false, true, true},
      {"part 17 block, 16 parts", part17Block, 33, 16, false, false, false},
      {"part 16 block, 16 parts", part16Block, 33, 16, false, true, true},
      {"a name read", userName, 14, 32, false, true, true},
      {"a name read, whole blocks only", userName, 14, 32, true, false, true},
      {"the whole common, whole blocks only", userName, 79, 32, true, true, true},
  };
  for (const Case& c : cases) {
    VirtualModule module;
    module.setPartCount(c.parts);
    module.setWholeBlocksOnly(c.wholeOnly);
    // sizeField turns the byte count into the four-byte size field of the request.
    const auto answers =
        module.receive(frameRQ1(makeSyxHeader(0x10), c.address, sizeField(c.size)));
    EXPECT_EQ(answers.size(), c.answered ? 1u : 0u) << c.what;
    // Data sets for parts the model lacks are not stored either.
    const Message write = frameDT1(makeSyxHeader(0x10), c.address, std::vector<Byte>(c.size, 5));
    // Taking the counter before and after isolates this one write.
    const auto before = module.counters().stored;
    (void)module.receive(write);
    EXPECT_EQ(module.counters().stored - before, c.stored ? 1u : 0u) << c.what;
  }
}

TEST(VirtualModule, StoresDataSetsInsideTheirBlock) {
  VirtualModule module;
  // 79 bytes of patch common followed by 5 more: only the block is written.
  Message m = frameDT1(makeSyxHeader(0x10), Address{{0x1F, 0, 0, 0}}, std::vector<Byte>(84, 0x22));
  EXPECT_TRUE(module.receive(m).empty());
  const auto& buffer = module.memory().XV_Buffer.bytes();
  EXPECT_EQ(buffer[66'156], 0x22);
  EXPECT_EQ(buffer[66'156 + 78], 0x22);
  EXPECT_EQ(buffer[66'156 + 79], 0x00);
  EXPECT_EQ(module.counters().stored, 1u);
  // The stored block is what the next request gets back.
  const auto answer = module.receive(bytes("F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 12 F7"));
  ASSERT_EQ(answer.size(), 1u);
  const Parsed p = parseExclusive(answer[0]);
  ASSERT_TRUE(p.message);
  EXPECT_EQ(p.message->body.size(), 79u);
  EXPECT_EQ(p.message->body[78], 0x22);
}

TEST(VirtualLink, AnswersLaterAtTheSpeedOfTheCable) {
  ManualScheduler clock;
  VirtualModule module;
  // A DIN link sends one byte per 320 us, as MIDI at 31250 baud with 10 bits per byte. On top of
  // that it waits 5 ms before answering.
  VirtualLink link(clock, module, LinkModel::din(5ms));
  drainOn(clock, link.input());
  std::vector<std::pair<Micros, std::size_t>> got;
  link.input().setInputHandler(
      [&](std::span<const Byte> m) { got.emplace_back(clock.now(), m.size()); });
  const Message request = bytes("F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 12 F7");
  link.output().send(request);
  link.output().send(request);
  // Answers are delivered only when the clock runs, never from inside send.
  EXPECT_TRUE(got.empty()) << "never inside the send";
  clock.runUntilIdle();
  ASSERT_EQ(got.size(), 2u);
  // 16 bytes out (5.12 ms), 5 ms, 91 bytes back (29.12 ms).
  EXPECT_EQ(got[0].first, Micros{5'120 + 5'000 + 29'120});
  // The second answer waits for the first to leave the wire.
  EXPECT_EQ(got[1].first, Micros{5'120 + 5'000 + 29'120 + 29'120});
  // Two 16-byte requests make 32 bytes out, and two 91-byte answers make 182 bytes back.
  EXPECT_EQ(link.stats().bytesToModule, 32u);
  EXPECT_EQ(link.stats().bytesFromModule, 182u);
}

TEST(VirtualLink, SeededFaultsDropAndCorruptAnswers) {
  ManualScheduler clock;
  VirtualModule module;
  LinkModel model;
  model.dropAnswers = 0.5;
  model.corruptAnswers = 0.5;
  // The fixed seed makes the drops and corruptions repeat from run to run, so the lower bounds on
  // the counts hold on every run.
  model.seed = 7;
  VirtualLink link(clock, module, model);
  drainOn(clock, link.input());
  int good = 0, bad = 0;
  link.input().setInputHandler(
      [&](std::span<const Byte> m) { (parseExclusive(m).message ? good : bad)++; });
  const Message request = bytes("F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 12 F7");
  for (int i = 0; i < 200; ++i) link.output().send(request);
  clock.runUntilIdle();
  // Each of the 200 answers is either dropped or delivered. Every delivered answer that fails to
  // parse was counted as corrupted.
  EXPECT_EQ(static_cast<std::size_t>(good + bad) + link.stats().dropped, 200u);
  EXPECT_EQ(static_cast<std::size_t>(bad), link.stats().corrupted);
  EXPECT_GT(link.stats().dropped, 50u);
  EXPECT_GT(bad, 20);
  // With power off, the request gets no answer and no drop is counted, so the total stays at 200.
  link.setPowered(false);
  link.output().send(request);
  clock.runUntilIdle();
  EXPECT_EQ(static_cast<std::size_t>(good + bad) + link.stats().dropped, 200u);
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

TEST(VirtualModule, StartsFromInitialisedSoundsAndKeepsItsMemoryInAFile) {
  VirtualModule module;
  // The initialised names are 12 characters padded with spaces, and offsets into a block are read
  // one byte at a time.
  module.initialiseSounds();
  const Images& m = module.memory();
  auto at = [&](const BlockRef& ref, std::size_t offset) {
    return readBlock(m, ref, offset, 1)[0];
  };
  EXPECT_EQ(itemName(readBlock(m, {ItemKind::kUserPatch, 127, BlockId::kCommon, 0}, 0, 12)),
            "INIT PATCH  ");
  EXPECT_EQ(itemName(readBlock(m, {ItemKind::kUserRhythm, 3, BlockId::kCommon, 0}, 0, 12)),
            "INIT RHYTHM ");
  EXPECT_EQ(itemName(readBlock(m, {ItemKind::kUserPerformance, 63, BlockId::kCommon, 0}, 0, 12)),
            "INIT PERFORM");
  EXPECT_EQ(at({ItemKind::kUserPatch, 5, BlockId::kCommon, 0}, 14), 127);  // patch level
  EXPECT_EQ(at({ItemKind::kUserPatch, 5, BlockId::kTone, 3}, 4), 64);      // tone pan
  EXPECT_EQ(at({ItemKind::kPerformance, 0, BlockId::kPart, 9}, 0), 9);     // part 10 on channel 10
  EXPECT_EQ(at({ItemKind::kPerformance, 0, BlockId::kPart, 9}, 24), 127);  // key range upper
  // Rhythm keys are indexed from note 21, so index 36-21 = 15 is note 36.
  EXPECT_EQ(at({ItemKind::kUserRhythm, 0, BlockId::kRhythmTone, 36 - 21}, 33), 1);  // kick on

  test::TempDir dir;
  VirtualModule fresh;
  // Loading from an empty folder initialises the module, so its user data equals the initialised
  // module's byte for byte.
  const VirtualModuleLoad first = loadVirtualModule(fresh, dir.path().string());
  EXPECT_FALSE(first.loaded);  // no file: initialised, and nothing to say
  EXPECT_EQ(first.problem, "");
  EXPECT_TRUE(std::equal(fresh.memory().XV_UserData.bytes().begin(),
                         fresh.memory().XV_UserData.bytes().end(), m.XV_UserData.bytes().begin()));
  const Byte name[] = {'M', 'I', 'N', 'E'};
  // Four bytes overwrite the start of the 12-byte name and leave its tail, so the name becomes
  // MINE followed by the rest of the old name.
  writeBlock(fresh.memory(), {ItemKind::kUserPatch, 0, BlockId::kCommon, 0}, 0, name);
  // Saving and then loading into a new module shows that the change went through the file.
  ASSERT_TRUE(saveVirtualModule(fresh, dir.path().string()).ok);
  VirtualModule again;
  EXPECT_TRUE(loadVirtualModule(again, dir.path().string()).loaded);
  EXPECT_EQ(
      itemName(readBlock(again.memory(), {ItemKind::kUserPatch, 0, BlockId::kCommon, 0}, 0, 12)),
      "MINE Piano  ");
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

std::string nameOf(const Images& m, ItemKind kind, int index) {
  return itemName(readBlock(m, {kind, index, BlockId::kCommon, 0}, 0, 12));
}

int byteAt(const Images& m, const BlockRef& ref, std::size_t offset) {
  return readBlock(m, ref, offset, 1)[0];
}

// Every parameter the tables describe, in every item, lies inside its range.
std::vector<std::string> outOfRange(const Images& m) {
  // Walks every item of every kind, every table whose layout matches the item's, every repeat of
  // the table's block and every row. It decodes the row's bytes and records any value outside min
  // to max.
  std::vector<std::string> found;
  for (const ItemDef& item : allItems()) {
    for (const ParamTable& table : paramTables()) {
      if (table.layout != item.layout) continue;
      const BlockDef* block = findBlock(item.layout, table.block);
      for (int i = 0; i < item.count; ++i) {
        for (int r = 0; r < block->count; ++r) {
          const BlockRef ref{item.kind, i, table.block, r};
          for (const ParamRow& row : table.rows) {
            if (row.encoding == Encoding::kName || row.encoding == Encoding::kProgramSelect)
              continue;
            // row.size() bytes are read because some encodings, such as nibbles, spread one value
            // over several bytes.
            const auto bytes = readBlock(m, ref, row.offset, static_cast<std::size_t>(row.size()));
            const int v = decodeValue(row.encoding, bytes);
            if (v < row.min || v > row.max) {
              // Each entry names the block, the parameter and the value, ready for the failure
              // message.
              found.push_back(describe(ref) + " " + std::string(row.name) + " = " +
                              std::to_string(v));
            }
          }
        }
      }
    }
  }
  return found;
}

TEST(VirtualModule, StartsWithSoundsAMusicianRecognises) {
  VirtualModule module;
  module.initialiseSounds();
  const Images& m = module.memory();
  // The streamed front() is evaluated only when the check fails, so an empty list is never read.
  EXPECT_TRUE(startContentProblems().empty()) << startContentProblems().front();
  const auto bad = outOfRange(m);
  EXPECT_TRUE(bad.empty()) << bad.size() << " values out of range, first: " << bad.front();

  // The temporary patch as the module's own initialise leaves it: tone 1 sounding with full
  // sustain, an open filter, envelope times that are not all zero and running LFOs.
  const BlockRef tone1{ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 0};
  const BlockRef tmt{ItemKind::kPatch, kTemporaryIndex, BlockId::kTmt, 0};
  EXPECT_EQ(nameOf(m, ItemKind::kPatch, kTemporaryIndex), "INIT PATCH  ");
  // The TMT block holds four tones 9 bytes apart. Offset 5 is 1 for tone 1 and 0 for tones 2 to 4
  // at offsets 14, 23 and 32.
  EXPECT_EQ(byteAt(m, tmt, 5), 1);
  for (std::size_t t = 1; t < 4; ++t) EXPECT_EQ(byteAt(m, tmt, 5 + 9 * t), 0);
  for (std::size_t level : {106u, 107u, 108u}) EXPECT_EQ(byteAt(m, tone1, level), 127);
  EXPECT_EQ(byteAt(m, tone1, 73), 127);                              // cutoff
  EXPECT_GT(byteAt(m, tone1, 103) + byteAt(m, tone1, 105), 0);       // TVA times
  // The LFO 1 rate spans two bytes, high and low nibble, giving the value 16*high+low.
  EXPECT_GT(16 * byteAt(m, tone1, 110) + byteAt(m, tone1, 111), 0);  // LFO 1 rate

  // User memory: named, varied sounds.
  std::set<std::string> patchNames, categories;
  // The first eight user patches must have eight different names, none of them the init name, and
  // at least six different category bytes at offset 12.
  for (int i = 0; i < 8; ++i) {
    patchNames.insert(nameOf(m, ItemKind::kUserPatch, i));
    categories.insert(
        std::to_string(byteAt(m, {ItemKind::kUserPatch, i, BlockId::kCommon, 0}, 12)));
  }
  EXPECT_EQ(patchNames.size(), 8u);
  EXPECT_EQ(patchNames.count("INIT PATCH  "), 0u);
  EXPECT_GE(categories.size(), 6u);
  EXPECT_EQ(nameOf(m, ItemKind::kUserRhythm, 0), "Studio Kit  ");
  EXPECT_EQ(nameOf(m, ItemKind::kUserPerformance, 0), "Band Setup  ");

  // The temporary rhythm set is a kit: named keys with waves, levels and decaying envelopes.
  int playing = 0;
  // Of 88 key blocks, those whose byte 33 is 0 are off and skipped. At least 30 keys must play,
  // each with a non-blank name, a nonzero wave in bytes 40 to 42, a nonzero byte 14 and a nonzero
  // TVA time 3.
  for (int k = 0; k < 88; ++k) {
    const BlockRef key{ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone, k};
    if (byteAt(m, key, 33) == 0) continue;
    ++playing;
    EXPECT_NE(itemName(readBlock(m, key, 0, 12)), "            ") << k;
    const auto wave = readBlock(m, key, 39, 4);
    EXPECT_GT(wave[1] + wave[2] + wave[3], 0) << k;
    EXPECT_GT(byteAt(m, key, 14), 0) << k;
    EXPECT_GT(byteAt(m, key, 188), 0) << k;  // TVA time 3: it rings
  }
  EXPECT_GE(playing, 30);
  // The temporary performance plays the first user performance with its parts' sounds.
  EXPECT_EQ(nameOf(m, ItemKind::kPerformance, 0), "Band Setup  ");
  // Part patch 0 equals user patch 0, because the first user performance's parts bring those
  // sounds.
  EXPECT_EQ(readItem(m, ItemKind::kPatch, 0), readItem(m, ItemKind::kUserPatch, 0));
}

// Builds a DT1 to an offset of a system block at the default device id. parameterAddress is
// dereferenced, so the offset must lie inside the block.
Message dataSet(BlockId block, std::size_t offset, std::vector<Byte> data) {
  const BlockRef ref{ItemKind::kSystem, 0, block, 0};
  return frameDT1(makeSyxHeader(kDefaultDeviceId), *parameterAddress(ref, offset), data);
}

// The same for one part of the temporary performance.
Message partDataSet(int part, std::size_t offset, std::vector<Byte> data) {
  const BlockRef ref{ItemKind::kPerformance, 0, BlockId::kPart, part};
  return frameDT1(makeSyxHeader(kDefaultDeviceId), *parameterAddress(ref, offset), data);
}

TEST(VirtualModule, AChoiceLoadsAUserSoundOrNamesTheFactoryOne) {
  // Setup offset 0 sets the mode: 1 for patch, 0 for performance.
  const Message patchMode = dataSet(BlockId::kSetup, 0, {1});
  const Message performanceMode = dataSet(BlockId::kSetup, 0, {0});
  struct Case {
    const char* what;
    std::vector<Message> messages;
    ItemKind kind;
    int index;
    // A user item the chosen item must now equal, or the name it must now have.
    std::optional<std::pair<ItemKind, int>> copyOf;
    std::string name;
    int category = -1;
  };
  // Bank MSB 87 chooses patches, 86 rhythm sets and 85 performances, and 121 chooses GM2 sounds.
  // LSB 0 chooses user memory, 64 and 65 preset banks, and 32 and up cards. Programs count from 0,
  // so program 2 is user item index 2. A user choice copies the whole item, while a factory choice
  // only sets the name and the category.
  const Case cases[] = {
      {"setup patch select, user patch 3",
       {dataSet(BlockId::kSetup, 7, {87, 0, 2})},
       ItemKind::kPatch,
       kTemporaryIndex,
       std::pair{ItemKind::kUserPatch, 2},
       {}},
      {"setup patch select, PR-A 002",
       {dataSet(BlockId::kSetup, 7, {87, 64, 1})},
       ItemKind::kPatch,
       kTemporaryIndex,
       {},
       "Bright Piano",
       1},
      {"setup patch select, a GM2 sound",
       {dataSet(BlockId::kSetup, 7, {121, 0, 0})},
       ItemKind::kPatch,
       kTemporaryIndex,
       {},
       "Piano 1",
       1},
      {"setup patch select, a card without a name file",
       {dataSet(BlockId::kSetup, 7, {87, 32, 4})},
       ItemKind::kPatch,
       kTemporaryIndex,
       {},
       "cd 0 4"},
      {"setup select, user rhythm set 2",
       {dataSet(BlockId::kSetup, 7, {86, 0, 1})},
       ItemKind::kRhythm,
       kTemporaryIndex,
       std::pair{ItemKind::kUserRhythm, 1},
       {}},
      {"setup select, preset rhythm set PR-B 1",
       {dataSet(BlockId::kSetup, 7, {86, 65, 0})},
       ItemKind::kRhythm,
       kTemporaryIndex,
       {},
       "PowerDrumSet"},
      {"setup performance select, user performance 2",
       {dataSet(BlockId::kSetup, 4, {85, 0, 1})},
       ItemKind::kPerformance,
       0,
       std::pair{ItemKind::kUserPerformance, 1},
       {}},
      {"the parts of a user performance bring their sounds",
       {dataSet(BlockId::kSetup, 4, {85, 0, 1})},
       ItemKind::kPatch,
       1,
       std::pair{ItemKind::kUserPatch, 1},
       {}},
      {"setup performance select, a preset",
       {dataSet(BlockId::kSetup, 4, {85, 64, 1})},
       ItemKind::kPerformance,
       0,
       {},
       "Seq:Pop"},
      {"bank select and program change on the patch channel",
       {patchMode, {0xB0, 0, 87}, {0xB0, 32, 0}, {0xC0, 5}},
       ItemKind::kPatch,
       kTemporaryIndex,
       std::pair{ItemKind::kUserPatch, 5},
       {}},
      {"a program change keeps the bank of the sound it replaces",
       {patchMode, dataSet(BlockId::kSetup, 7, {87, 0, 2}), {0xC0, 6}},
       ItemKind::kPatch,
       kTemporaryIndex,
       std::pair{ItemKind::kUserPatch, 6},
       {}},
      {"a preset by bank select and program change",
       {patchMode, {0xB0, 0, 87}, {0xB0, 32, 64}, {0xC0, 1}},
       ItemKind::kPatch,
       kTemporaryIndex,
       {},
       "Bright Piano",
       1},
      {"a rhythm set by bank select and program change",
       {patchMode, {0xB0, 0, 86}, {0xB0, 32, 0}, {0xC0, 2}},
       ItemKind::kRhythm,
       kTemporaryIndex,
       std::pair{ItemKind::kUserRhythm, 2},
       {}},
      {"another channel does not choose",
       {patchMode, {0xB1, 0, 87}, {0xB1, 32, 64}, {0xC1, 1}},
       ItemKind::kPatch,
       kTemporaryIndex,
       {},
       "INIT PATCH"},
      {"performance mode: the control channel chooses a performance",
       {performanceMode, {0xBF, 0, 85}, {0xBF, 32, 0}, {0xCF, 2}},
       ItemKind::kPerformance,
       0,
       std::pair{ItemKind::kUserPerformance, 2},
       {}},
      {"performance mode: a part's channel chooses its sound",
       {performanceMode, {0xB1, 0, 87}, {0xB1, 32, 0}, {0xC1, 7}},
       ItemKind::kPatch,
       1,
       std::pair{ItemKind::kUserPatch, 7},
       {}},
      {"a part's bank select data set loads its sound",
       {partDataSet(2, 4, {87, 0, 4})},
       ItemKind::kPatch,
       2,
       std::pair{ItemKind::kUserPatch, 4},
       {}},
  };
  // One image is initialised once and copied into each case's module, so the cases cannot affect
  // each other.
  VirtualModule fresh;
  fresh.initialiseSounds();
  for (const Case& c : cases) {
    VirtualModule module;
    module.memory() = fresh.memory();
    const auto before = readItem(module.memory(), c.kind, c.index);
    // A choice never produces an answer message.
    for (const Message& m : c.messages) EXPECT_TRUE(module.receive(m).empty()) << c.what;
    const Images& m = module.memory();
    const auto after = readItem(m, c.kind, c.index);
    if (c.copyOf) {
      EXPECT_EQ(after, readItem(m, c.copyOf->first, c.copyOf->second)) << c.what;
      continue;
    }
    // The name fills bytes 0 to 11 and the category byte 12, so everything from byte 13 on must
    // stay as it was.
    EXPECT_EQ(nameOf(m, c.kind, c.index), itemName(nameBytes(c.name))) << c.what;
    if (c.category >= 0) {
      EXPECT_EQ(byteAt(m, {c.kind, c.index, BlockId::kCommon, 0}, 12), c.category) << c.what;
    }
    // Nothing but the name and the category changes.
    EXPECT_TRUE(std::equal(before.begin() + 13, before.end(), after.begin() + 13)) << c.what;
  }
}

// A module with memory cards: the name files of a folder (as the editor writes them) name the
// card's items, with their categories; a card without a file keeps its placeholder names, and a
// damaged file is as none.
TEST(VirtualModule, CardItemsAreNamedFromTheNameFilesOfItsFolder) {
  test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "ExtCards");
  // Patch card 3 names item 5 and gives it category 17, and performance card 1 names item 63.
  // Rhythm card 2 gets 100 bytes of 'x', which cannot be decoded.
  CardNames patches = emptyCardNames(CardKind::kPatch);
  patches.names[5] = "Card Strings";
  patches.categories[5] = 17;
  CardNames performances = emptyCardNames(CardKind::kPerformance);
  performances.names[63] = "Card Split";
  ASSERT_TRUE(writeFileAtomic((dir.path() / cardNameFile(CardKind::kPatch, 3)).string(),
                              encodeCardNames(CardKind::kPatch, patches))
                  .ok);
  ASSERT_TRUE(writeFileAtomic((dir.path() / cardNameFile(CardKind::kPerformance, 1)).string(),
                              encodeCardNames(CardKind::kPerformance, performances))
                  .ok);
  ASSERT_TRUE(writeFileAtomic((dir.path() / cardNameFile(CardKind::kRhythm, 2)).string(),
                              std::vector<Byte>(100, 'x'))
                  .ok);
  struct Case {
    const char* what;
    Message select;
    ItemKind kind;
    std::string name;
    int category = -1;
  };
  // Bank LSB 32 is the first card while name files count from 1, so LSB 34 (CD-C) reads file 3 and
  // LSB 32 (CD-A) reads file 1. Without a usable file the name reads cd or cdR, then the
  // zero-based card and the program.
  const Case cases[] = {
      {"a patch of CD-C", dataSet(BlockId::kSetup, 7, {87, 34, 5}), ItemKind::kPatch,
       "Card Strings", 17},
      {"a card without a file", dataSet(BlockId::kSetup, 7, {87, 33, 5}), ItemKind::kPatch,
       "cd 1 5"},
      {"a damaged rhythm file", dataSet(BlockId::kSetup, 7, {86, 33, 0}), ItemKind::kRhythm,
       "cdR 1 0"},
      {"a performance of CD-A", dataSet(BlockId::kSetup, 4, {85, 32, 63}), ItemKind::kPerformance,
       "Card Split"},
  };
  for (const Case& c : cases) {
    VirtualModule module;
    module.initialiseSounds();
    module.setNameFolder(dir.path());
    EXPECT_TRUE(module.receive(c.select).empty()) << c.what;
    // Patches and rhythm sets land in the temporary item, and performances in performance 0.
    const int index = c.kind == ItemKind::kPerformance ? 0 : kTemporaryIndex;
    EXPECT_EQ(nameOf(module.memory(), c.kind, index), itemName(nameBytes(c.name))) << c.what;
    if (c.category >= 0) {
      EXPECT_EQ(byteAt(module.memory(), {c.kind, index, BlockId::kCommon, 0}, 12), c.category)
          << c.what;
    }
  }
}

TEST(VirtualModule, AChoiceInPatchModeIsRememberedInTheSetup) {
  VirtualModule module;
  module.initialiseSounds();
  for (const Message& m : std::vector<Message>{
           dataSet(BlockId::kSetup, 0, {1}), {0xB0, 0, 87}, {0xB0, 32, 64}, {0xC0, 9}}) {
    (void)module.receive(m);
  }
  // The program change after bank 87/64 in patch mode writes 87, 64 and 9 to setup offsets 7 to 9.
  // The bank selects alone make no selection, so exactly one is counted.
  EXPECT_EQ(readBlock(module.memory(), {ItemKind::kSystem, 0, BlockId::kSetup, 0}, 7, 3),
            (std::vector<Byte>{87, 64, 9}));
  EXPECT_EQ(module.counters().selected, 1u);
}

// A damaged memory file (cut short, say by a full disk) is not silently replaced: the load says
// which file and its length, keeps it aside under its name and date, and starts initialised.
TEST(VirtualModule, ADamagedMemoryFileIsKeptAsideAndSaid) {
  test::TempDir dir;
  VirtualModule saved;
  ASSERT_TRUE(saveVirtualModule(saved, dir.path().string()).ok);
  const std::string path = dir.file(kVirtualModuleFile);
  // Cutting the saved file to 1000 bytes leaves it too short to be loaded as memory.
  std::filesystem::resize_file(path, 1000);
  VirtualModule module;
  const VirtualModuleLoad load = loadVirtualModule(module, dir.path().string());
  EXPECT_FALSE(load.loaded);
  EXPECT_FALSE(load.keepFile);
  EXPECT_NE(load.problem.find("File: " + path), std::string::npos) << load.problem;
  EXPECT_NE(load.problem.find("is 1000 bytes long"), std::string::npos) << load.problem;
  EXPECT_NE(load.problem.find("The file is kept as " + path + "."), std::string::npos)
      << load.problem;
  EXPECT_EQ(
      itemName(readBlock(module.memory(), {ItemKind::kUserPatch, 127, BlockId::kCommon, 0}, 0, 12)),
      "INIT PATCH  ");
  // The damaged file is renamed, so its original path is gone and the one remaining file is the
  // 1000-byte copy.
  EXPECT_FALSE(std::filesystem::exists(path));
  const auto names = dir.names();
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(std::filesystem::file_size(dir.file(names[0])), 1000u);
  // The next save writes a new file and leaves the kept one.
  ASSERT_TRUE(saveVirtualModule(module, dir.path().string()).ok);
  // The new save sits beside the kept file.
  EXPECT_EQ(dir.names().size(), 2u);
}

}  // namespace
}  // namespace quillon
