// What backup and restore decide before and after they talk to a module: what a file sends,
// what it may not send, what a backup cut short holds, and the undo file.
#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "cli/commands.h"
#include "cli/module_jobs.h"
#include "device/requests.h"
#include "device/sysex.h"
#include "files/file_io.h"
#include "files/sysex_file.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

using test::TempDir;

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

std::vector<Byte> randomItem(ItemKind kind, std::uint32_t seed, Byte patchType) {
  std::mt19937 random(seed);
  std::vector<Byte> item(itemDef(kind).size);
  for (Byte& b : item) b = static_cast<Byte>(random() % 128);
  if (kind == ItemKind::kUserPatch || kind == ItemKind::kPatch) item[13] = patchType;
  return item;
}

TEST(Restore, RefusesBeforeTheModuleIsAsked) {
  TempDir dir;
  const SyxHeader h = makeSyxHeader(0x10);
  // One patch; and 8,000 user patch commons, about six and a half minutes on a MIDI cable.
  ASSERT_TRUE(writeFileAtomic(dir.file("one.xvt"), randomItem(ItemKind::kPatch, 1, 0)).ok);
  std::vector<Message> many;
  for (int n = 0; n < 8000; ++n) {
    many.push_back(frameDT1(h, Address{{0x30, static_cast<Byte>(n % 128), 0, 0}},
                            std::vector<Byte>(79, 0x41)));
  }
  ASSERT_TRUE(writeFileAtomic(dir.file("long.syx"), joinMessages(many)).ok);

  struct Case {
    cli::Args args;
    std::optional<bool> answer;  // what the user says, or no terminal to ask on
    const char* expected;        // in what the command prints
  };
  const Case cases[] = {
      {{dir.file("one.xvt"), "--to-user", "3x"}, true, "--to-user takes the number"},
      {{dir.file("one.xvt"), "--to-user", "-3"}, true, "--to-user takes the number"},
      {{dir.file("one.xvt"), "--repair", "1x"}, true, "--repair takes 0 to 10"},
      {{dir.file("one.xvt"), "--to-user", "129"}, true, "--to-user takes 1 to 128"},
      {{dir.file("long.syx")},
       std::nullopt,
       "takes about 7 minutes to send (8,000 data sets): "
       "add --yes to send it"},
      {{dir.file("long.syx")}, false, "Nothing sent."},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    std::string asked;
    const int status = cli::restore(c.args, out, err, [&](const std::string& question) {
      asked = question;
      return c.answer;
    });
    EXPECT_EQ(status, 2) << c.expected;
    EXPECT_TRUE(contains(out.str() + err.str(), c.expected)) << out.str() << err.str();
    // Only the long sending is asked about, and it says how long.
    EXPECT_EQ(asked.empty(), c.args[0] != dir.file("long.syx")) << asked;
    if (!asked.empty()) {
      EXPECT_TRUE(contains(asked, "about 7 minutes")) << asked;
    }
  }
}

TEST(Restore, DamagedDataIsNamedNotPassedOver) {
  const SyxHeader h = makeSyxHeader(0x10);
  std::vector<Message> messages{
      frameDT1(h, Address{{0x1F, 0, 0, 0}}, std::vector<Byte>(12, 0x41)),  // good
      frameDT1(h, Address{{0x1F, 0, 0, 0x0C}}, std::vector<Byte>{5}),      // damaged below
      Message{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7},                         // someone else's
      frameDT1(h, Address{{0x17, 0x20, 0, 0}}, std::vector<Byte>(79, 1)),  // part 26's patch
  };
  messages[1][messages[1].size() - 2] ^= 1;  // a wrong checksum
  const auto file = joinMessages(messages);
  const FileKind kind{FileFormat::kExclusive, std::nullopt};
  const cli::RestorePlan plan = cli::restorePlan(file, kind, std::nullopt, 16);
  EXPECT_EQ(plan.blocks.size(), 1u);
  EXPECT_EQ(plan.skipped, 1u);
  EXPECT_EQ(plan.missingParts, 1u);
  ASSERT_EQ(plan.damaged.total(), 1u);
  EXPECT_EQ(plan.damaged.front(), "message 2: bad checksum (1F 00 00 0C)");
  EXPECT_TRUE(plan.writesTemporary());
  EXPECT_FALSE(plan.writesSystem());
  // A module of 32 parts takes part 26's patch.
  EXPECT_EQ(cli::restorePlan(file, kind, std::nullopt, 32).blocks.size(), 2u);
}

TEST(Restore, AnUndoFileNeverReplacesAnother) {
  TempDir dir;
  const std::vector<Byte> first{0xF0, 1, 0xF7}, second{0xF0, 2, 0xF7};
  // Two restores in the same second name their backups alike.
  const auto a = cli::writeNewFile(dir.path() / "backups", "20260101-120000-patch-005", first);
  const auto b = cli::writeNewFile(dir.path() / "backups", "20260101-120000-patch-005", second);
  ASSERT_TRUE(a.error.empty() && b.error.empty()) << a.error << b.error;
  EXPECT_NE(a.path, b.path);
  EXPECT_TRUE(b.path.ends_with("20260101-120000-patch-005-2.syx")) << b.path;
  EXPECT_EQ(*readWholeFile(a.path, 100).bytes, first);
  EXPECT_EQ(*readWholeFile(b.path, 100).bytes, second);
  // Nothing else is left in the folder.
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "backups")) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 2u);
}

TEST(Restore, TheUndoKeepsEveryBlockTheRestoreWrites) {
  // User patch 5 has four tones on the module; the file brings a patch of split keys.
  Images module;
  writeItem(module, ItemKind::kUserPatch, 4, randomItem(ItemKind::kUserPatch, 2, 0));
  const auto split = randomItem(ItemKind::kPatch, 3, 1);
  const cli::RestorePlan plan =
      cli::restorePlan(split, FileKind{FileFormat::kDataFile, DataKind::kSinglePatch}, 5, 16);
  ASSERT_EQ(plan.blocks.size(), 4u + 88u);
  const auto undo = cli::undoDataSets(module, plan, 16, 0x10);
  // The patch as the module has it (common, effects, tone mix table, four tones) and the 88
  // split keys the restore overwrites.
  EXPECT_EQ(undo.size(), 9u + 88u);
  std::size_t splitKeys = 0;
  for (const Message& m : undo) {
    const auto at = decodeAddress(parseExclusive(m).message->address);
    ASSERT_TRUE(at);
    EXPECT_EQ(at->ref.kind, ItemKind::kUserPatch);
    EXPECT_EQ(at->ref.index, 4);
    if (at->ref.block == BlockId::kSplitKey) ++splitKeys;
  }
  EXPECT_EQ(splitKeys, 88u);
}

TEST(Backup, ACutShortBackupHoldsOnlyWholeItems) {
  Images images;
  for (int n = 0; n < 128; ++n) {
    writeItem(images, ItemKind::kUserPatch, n,
              randomItem(ItemKind::kUserPatch, static_cast<std::uint32_t>(n), 0));
  }
  // Patches 1 to 3 arrived whole; of patch 4 only its common.
  const auto arrived = [](const BlockRef& ref) {
    return ref.index < 3 || (ref.index == 3 && ref.block == BlockId::kCommon);
  };
  const auto content =
      cli::backupContent(cli::BackupWhat::kPatches, "cut.syx", images, 16, arrived);
  EXPECT_EQ(content.items, 3u);
  EXPECT_EQ(cli::describeItems(content.missing), "User Patch: 4-128");
  const auto read = readSysexFile(content.bytes);
  EXPECT_EQ(read.messages.size(), 3u * 9u);
  for (const Message& m : read.messages) {
    const auto at = decodeAddress(parseExclusive(m).message->address);
    ASSERT_TRUE(at);
    EXPECT_LT(at->ref.index, 3);
    EXPECT_EQ(readBlock(images, at->ref, 0, m.size() - 12),
              std::vector<Byte>(m.begin() + 10, m.end() - 2));
  }
  // Everything that arrived: the whole bank.
  const auto whole = cli::backupContent(cli::BackupWhat::kPatches, "all.syx", images, 16);
  EXPECT_EQ(whole.items, 128u);
  EXPECT_TRUE(whole.missing.empty());
  // Nothing whole: nothing to write; the other items are named in runs.
  const auto none = cli::backupContent(cli::BackupWhat::kAll, "none.syx", images, 16,
                                       [](const BlockRef&) { return false; });
  EXPECT_EQ(none.items, 0u);
  EXPECT_TRUE(none.bytes.empty());
  EXPECT_EQ(cli::describeItems(none.missing)
                .rfind("User Performance: 1-64, User Patch: 1-128, User Rhythm: 1-4, System", 0),
            0u)
      << cli::describeItems(none.missing);
}

}  // namespace
}  // namespace quillon
