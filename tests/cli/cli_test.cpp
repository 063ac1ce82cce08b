// The command line's file commands on real files.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/commands.h"
#include "device/requests.h"
#include "device/sysex.h"
#include "files/data_file.h"
#include "files/data_file_io.h"
#include "files/file_io.h"
#include "files/sysex_file.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

using test::TempDir;

struct Outcome {
  int status;
  std::string out;
  std::string err;
};

Outcome run(int (*command)(const cli::Args&, std::ostream&, std::ostream&), cli::Args args) {
  std::ostringstream out, err;
  const int status = command(args, out, err);
  return {status, out.str(), err.str()};
}

void write(const std::string& path, std::span<const Byte> bytes) {
  ASSERT_TRUE(writeFileAtomic(path, bytes).ok);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// 21 user patch commons (91 bytes each) and 81 bytes of user patch 1's MFX block (93 bytes):
// a good exclusive file of exactly 2,004 bytes, the length of a single patch.
std::vector<Message> syxOfPatchLength() {
  const SyxHeader h = makeSyxHeader(0x10);
  std::vector<Message> messages;
  for (Byte n = 0; n < 21; ++n) {
    messages.push_back(frameDT1(h, Address{{0x30, n, 0, 0}}, std::vector<Byte>(79, 0x41)));
  }
  messages.push_back(frameDT1(h, Address{{0x30, 0, 0x02, 0}}, std::vector<Byte>(81, 1)));
  return messages;
}

TEST(Cli, ContentDecidesBeforeLength) {
  TempDir dir;
  const auto syx = joinMessages(syxOfPatchLength());
  ASSERT_EQ(syx.size(), 2'004u);
  write(dir.file("bank.syx"), syx);
  const Outcome info = run(cli::info, {dir.file("bank.syx")});
  EXPECT_EQ(info.status, 0);
  EXPECT_TRUE(contains(info.out, "exclusive file, 22 messages")) << info.out;
  const Outcome check = run(cli::check, {dir.file("bank.syx")});
  EXPECT_EQ(check.status, 0) << check.out;
  EXPECT_TRUE(contains(check.out, "ok, 22 data sets")) << check.out;
  // The program's loader refuses it as a data file, whatever its length.
  Images images;
  const auto load = loadBytesByLength(images, EditContext{}, syx);
  EXPECT_FALSE(load.loaded);
  EXPECT_EQ(classifyContent(std::span<const Byte>(syx).first(4), syx.size()).format,
            FileFormat::kExclusive);
}

TEST(Cli, LabelsOfAUserDataFile) {
  TempDir dir;
  write(dir.file("all.xv5"), std::vector<Byte>(kUserSize, 0x41));
  const Outcome info = run(cli::info, {dir.file("all.xv5")});
  EXPECT_EQ(info.status, 0);
  for (const char* label :
       {"Performance U:01 ", "Performance U:64 ", "Patch U:001 ", "Patch U:128 ", "Rhythm U:04 "}) {
    EXPECT_TRUE(contains(info.out, label)) << label;
  }
}

TEST(Cli, DamagedDataIsNoSuccess) {
  TempDir dir;
  const SyxHeader h = makeSyxHeader(0x10);
  auto messages = exportSysex(DataKind::kSinglePatch, std::vector<Byte>(kPatchSize, 3), 0x10);
  // A file that ends inside its last message: written, but not a success, and it says what.
  auto cut = joinMessages(messages);
  cut.resize(cut.size() - 5);
  write(dir.file("cut.syx"), cut);
  const Outcome convert = run(cli::convert, {dir.file("cut.syx"), dir.file("cut.xvt")});
  EXPECT_EQ(convert.status, 1);
  EXPECT_TRUE(contains(convert.err, "incomplete: Patch")) << convert.err;
  EXPECT_TRUE(readWholeFile(dir.file("cut.xvt"), kPatchSize).bytes.has_value());

  // A data set without data, and one past its block: check lists both.
  Message empty{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x30, 0x05, 0x00, 0x00, 0x4B, 0xF7};
  std::vector<Message> bad{empty, frameDT1(h, Address{{0x30, 5, 0, 0x4E}}, std::vector<Byte>(3))};
  write(dir.file("bad.syx"), joinMessages(bad));
  const Outcome check = run(cli::check, {dir.file("bad.syx")});
  EXPECT_EQ(check.status, 1);
  EXPECT_TRUE(contains(check.out, "message 1: a data set without data")) << check.out;
  EXPECT_TRUE(contains(check.out, "message 2: data runs past the end")) << check.out;

  // Messages for someone else are passed over without counting as damage.
  messages.insert(messages.begin(), Message{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  messages.push_back(frameRQ1(h, Address{{0x1F, 0, 0, 0}}, sizeField(79)));
  write(dir.file("mixed.syx"), joinMessages(messages));
  const Outcome mixed = run(cli::convert, {dir.file("mixed.syx"), dir.file("mixed.xvt")});
  EXPECT_EQ(mixed.status, 0) << mixed.err;
  EXPECT_EQ(run(cli::check, {dir.file("mixed.syx")}).status, 0);
}

TEST(Cli, HostileFilesAreCheckedInBoundedWork) {
  TempDir dir;
  write(dir.file("flood.syx"), std::vector<Byte>(16 * 1024 * 1024, 0xF0));
  const Outcome check = run(cli::check, {dir.file("flood.syx")});
  EXPECT_EQ(check.status, 1);
  EXPECT_TRUE(contains(check.out, "... and 16,776,216 more")) << check.out.substr(0, 200);
  EXPECT_LT(check.out.size(), 100'000u);
}

TEST(Cli, ExportsSayWhatASyxCannotCarry) {
  TempDir dir;
  struct Case {
    DataKind kind;
    std::size_t withoutAddress;
  };
  for (const Case& c : {Case{DataKind::kSystem, 382}, Case{DataKind::kBuffer, 383},
                        Case{DataKind::kUserData, 1}, Case{DataKind::kPatchBank, 0}}) {
    EXPECT_EQ(bytesWithoutAddress(c.kind), c.withoutAddress);
  }
  std::vector<Byte> system(kSystemSize, 5);
  write(dir.file("sys.xvs"), system);
  const Outcome out = run(cli::convert, {dir.file("sys.xvs"), dir.file("sys.syx")});
  EXPECT_EQ(out.status, 0);
  EXPECT_TRUE(contains(out.out, "382 bytes of")) << out.out;
  const Outcome back = run(cli::convert, {dir.file("sys.syx"), dir.file("back.xvs")});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_TRUE(contains(back.out, "382 bytes that no data set can carry are 0")) << back.out;
  const auto read = readWholeFile(dir.file("back.xvs"), kSystemSize);
  ASSERT_TRUE(read.bytes);
  EXPECT_EQ((*read.bytes)[64], 5);
  EXPECT_EQ((*read.bytes)[65], 0);
}

// A data folder that can't be used stops a module command before it opens a port: the undo
// backup of a restore never lands in the current folder or another place unannounced.
TEST(Cli, AnUnusableDataFolderStopsModuleCommands) {
  TempDir dir;
  write(dir.file("plain"), std::vector<Byte>{'x'});
  using Command = int (*)(const cli::Args&, std::ostream&, std::ostream&);
  for (Command command : {Command{cli::identify}, Command{cli::backup}, Command{cli::restore}}) {
    for (const std::string& folder : {dir.file("plain"), dir.file("plain") + "/sub"}) {
      cli::Args args = {"--port", "nowhere", "--data-dir", folder};
      if (command == Command{cli::backup})
        args.insert(args.end(), {"--what", "system", "--out", "x.syx"});
      if (command == Command{cli::restore}) args.insert(args.begin(), dir.file("x.syx"));
      const Outcome o = run(command, args);
      EXPECT_EQ(o.status, 2) << folder << o.err;
      EXPECT_TRUE(contains(o.err, "quillon-cli: The data folder " + folder + " cannot be used: "))
          << o.err;
      EXPECT_FALSE(contains(o.err, "MIDI")) << o.err;
    }
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"plain"}));
}

}  // namespace
}  // namespace quillon
