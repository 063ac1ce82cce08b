#include <gtest/gtest.h>

#include "files/settings_file.h"
#include "files/text_lines.h"
#include "test_files.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

using test::readFile;
using test::TempDir;
using test::writeText;

std::span<const Byte> bytesOf(const std::string& text) {
  return {reinterpret_cast<const Byte*>(text.data()), text.size()};
}

TEST(Settings, NumbersAreReadLeniently) {
  struct Case {
    std::string_view line;
    std::int16_t value;
  };
  const Case cases[] = {
      {"12", 12},         {"  12  ", 12},
      {"\t-1", -1},       {"+7", 7},
      {"12abc", 12},      {"1.7", 1},
      {"3 4", 3},         {"", 0},
      {"abc", 0},         {"-", 0},
      {"- 5", 0},         {"32767", 32767},
      {"-32768", -32768}, {"32768", 0},
      {"-32769", 0},      {"99999999999999999999", 0},
      {"0007", 7},        {std::string_view("5\0", 2), 5},
  };
  for (const Case& c : cases) EXPECT_EQ(readSettingNumber(c.line), c.value) << c.line;
}

// Golden: a complete settings file reads as its lines say and is written back byte for byte.
TEST(Settings, FullFileReadsAndWritesBackUnchanged) {
  const auto original = readFile(test::fixture("quillon.ini"));
  const Settings s = parseSettings(original);
  EXPECT_EQ(s.line(2), "Quillon settings");
  EXPECT_EQ(s.line(3), "  keep me  ");  // free text keeps its blanks
  EXPECT_EQ(s.inPort, 2);
  EXPECT_EQ(s.outPort, 1);
  EXPECT_EQ(s.keyboardPort, -1);
  EXPECT_TRUE(s.keyboardActivate);
  EXPECT_FALSE(s.midiChannelThru);
  EXPECT_EQ(s.line(9), "; slots follow");
  EXPECT_EQ(s.slots[0], (ExpansionSlotSetting{3, 93, 2, 92, 2}));
  EXPECT_EQ(s.slots[1], (ExpansionSlotSetting{1, 93, 0, 92, 0}));
  EXPECT_EQ(s.slots[7], (ExpansionSlotSetting{0, 93, 0, 92, 0}));
  EXPECT_EQ(s.line(50), "end of file");
  EXPECT_EQ(formatSettings(s), original);
}

TEST(Settings, ShortBlankAndJunkLines) {
  // LF-only endings, a blank port line, junk in a slot, and only 12 lines.
  const std::string text = "[Editor]\nfirst\n\n \n7 \nx9\n1\n\n\t\n2junk\n93\n\xff\xfe";
  const Settings s = parseSettings(bytesOf(text));
  EXPECT_EQ(s.line(2), "first");
  EXPECT_EQ(s.line(3), "");
  EXPECT_EQ(s.inPort, 0);  // " "
  EXPECT_EQ(s.outPort, 7);
  EXPECT_EQ(s.keyboardPort, 0);  // "x9"
  EXPECT_TRUE(s.keyboardActivate);
  EXPECT_FALSE(s.midiChannelThru);  // empty line
  EXPECT_EQ(s.line(9), "\t");
  EXPECT_EQ(s.slots[0], (ExpansionSlotSetting{2, 93, 0, 0, 0}));
  EXPECT_EQ(s.slots[7], ExpansionSlotSetting{});  // beyond the file
  EXPECT_EQ(s.line(50), "");

  const std::vector<Byte> written = formatSettings(s);
  const auto lines = splitLines(written);
  ASSERT_EQ(lines.size(), kSettingsLines);
  EXPECT_EQ(lines[0], "[Editor]");
  EXPECT_EQ(lines[3], "0");
  EXPECT_EQ(lines[4], "7");
  EXPECT_EQ(lines[9], "2");
  EXPECT_EQ(lines[8], "\t");
  // Every line ends in CR LF.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 50);
  EXPECT_EQ(std::count(written.begin(), written.end(), '\r'), 50);
}

// Whatever the file holds, the settings read and write back as 50 lines.
TEST(Settings, AnyInputGivesFiftyLines) {
  std::vector<std::string> inputs;
  std::string many;
  for (int i = 0; i < 10'000; ++i) many += std::to_string(i) + "\r\n";
  inputs.push_back(many);
  inputs.push_back(std::string(3'000'000, '7'));  // one huge line
  const auto junk = test::pattern(100'000, 21);
  inputs.emplace_back(junk.begin(), junk.end());
  inputs.push_back(std::string("\r\r\r\n\0\0\n", 7));
  for (const std::string& input : inputs) {
    Settings s = parseSettings(bytesOf(input));
    s.lines[1] = "caller put\na line break";  // must not add a line
    EXPECT_EQ(splitLines(formatSettings(s)).size(), kSettingsLines);
  }
  const Settings counted = parseSettings(bytesOf(many));
  EXPECT_EQ(counted.slots[7].rhythmLsbBase, 48);  // line 49 holds "48"
  EXPECT_EQ(counted.line(50), "49");
}

TEST(Settings, MissingFileIsRecreatedWithDefaults) {
  TempDir dir;
  const SettingsRead read = readSettings(dir.path());
  EXPECT_TRUE(read.recreated);
  EXPECT_EQ(read.settings.line(1), "[Editor]");
  EXPECT_EQ(read.settings.inPort, 0);
  EXPECT_EQ(read.settings.line(50), "");
  const auto file = readFile(dir.file("quillon.ini"));
  const auto lines = splitLines(file);
  ASSERT_EQ(lines.size(), kSettingsLines);
  EXPECT_EQ(lines[0], "[Editor]");
  EXPECT_EQ(lines[3], "0");
  EXPECT_EQ(lines[1], "");
  // Read again: the file is there now and reads the same.
  const SettingsRead again = readSettings(dir.path());
  EXPECT_FALSE(again.recreated);
  EXPECT_EQ(formatSettings(again.settings), file);
}

TEST(Settings, WriteThenReadKeepsValuesAndFreeText) {
  TempDir dir;
  writeText(dir.file("quillon.ini"), "[Editor]\r\nmine\r\n");
  Settings s = readSettings(dir.path()).settings;
  s.inPort = 3;
  s.outPort = -1;
  s.midiChannelThru = true;
  s.slots[4] = {5, 93, 4, 92, 4};
  ASSERT_TRUE(writeSettings(dir.path(), s).ok);
  const Settings back = readSettings(dir.path()).settings;
  EXPECT_EQ(back.line(2), "mine");
  EXPECT_EQ(back.inPort, 3);
  EXPECT_EQ(back.outPort, -1);
  EXPECT_TRUE(back.midiChannelThru);
  EXPECT_EQ(back.slots[4], s.slots[4]);
}

TEST(Settings, FailedWriteIsReported) {
  TempDir dir;
  fs::create_directory(dir.file("quillon.ini"));
  EXPECT_FALSE(writeSettings(dir.path(), Settings{}).ok);
  // Unreadable and not replaceable: the defaults, no crash.
  const SettingsRead read = readSettings(dir.path());
  EXPECT_TRUE(read.recreated);
  EXPECT_EQ(read.settings.inPort, 0);
  EXPECT_TRUE(fs::is_directory(dir.file("quillon.ini")));
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

// The windows' places follow the 50 lines: a file without them reads none and is written back
// as it was; with them, the first 50 lines are what a reader of the 50 lines has always seen.
TEST(Settings, WindowPlacesFollowTheFiftyLinesAndOlderFilesReadWithout) {
  const auto original = test::readFile(test::fixture("quillon.ini"));
  Settings s = parseSettings(original);
  EXPECT_TRUE(s.windows.empty());
  s.windows = {{"AMAIN", 120, -8, 1400, 900, true}, {"F_ComOut", 1500, 300}};
  const std::vector<Byte> written = formatSettings(s);
  const auto lines = splitLines(written);
  ASSERT_EQ(lines.size(), kSettingsLines + 3);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + kSettingsLines),
            splitLines(original));
  EXPECT_EQ(lines[kSettingsLines], "[Windows]");
  EXPECT_EQ(lines[kSettingsLines + 1], "AMAIN=120 -8 1400 900 1");
  EXPECT_EQ(lines[kSettingsLines + 2], "F_ComOut=1500 300");
  const Settings back = parseSettings(written);
  EXPECT_EQ(back.windows, s.windows);
  EXPECT_EQ(formatSettings(back), written);

  // Lines that are no place are passed over; a name comes once; without the section heading
  // the lines after the 50th are nothing.
  std::string text(original.begin(), original.end());
  const std::string places =
      "[Windows]\r\nAMAIN=1 2 300 200 0\r\nno equals\r\n../x=1 2\r\nE_LFO=5\r\nAMAIN=9 9\r\n"
      "E_TVF=7 8 -1 20\r\n";
  const Settings mixed = parseSettings(bytesOf(text + places));
  EXPECT_EQ(mixed.windows,
            (std::vector<WindowPlace>{{"AMAIN", 1, 2, 300, 200, false}, {"E_TVF", 7, 8}}));
  EXPECT_TRUE(parseSettings(bytesOf(text + "AMAIN=1 2 300 200 0\r\n")).windows.empty());
}

}  // namespace
}  // namespace quillon
