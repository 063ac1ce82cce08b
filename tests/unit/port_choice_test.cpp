/*
 * Tests PortChoice, which puts a system port list and one extra port behind a single port. The
 * extra port is listed after the system names. Index −1 means the system default, or the extra
 * port when there are no system ports. Only the chosen input is heard, and the filter set on the
 * PortChoice applies to it. Also tested: preferRemembered, which follows a saved port name to its
 * new index, and the saved names round-tripping through a file with newlines removed.
 */
#include "midi/port_choice.h"

#include <gtest/gtest.h>

#include "tests/support/recording.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

using test::ListedPort;

TEST(PortChoice, TheExtraPortIsListedLastAndIsTheDefaultOutputWithoutSystemPorts) {
  ManualScheduler clock;
  ListedPort none(MidiPort::Direction::kOutput, {});
  test::RecordingPort extra;
  PortChoice out(clock, none, extra);
  // With no system ports, the only name is the virtual module's.
  EXPECT_EQ(out.portNames(), (std::vector<std::string>{kVirtualModulePortName}));
  // With nothing else to choose, −1 opens the extra port.
  ASSERT_TRUE(out.open(-1).ok);
  EXPECT_TRUE(out.extraOpen());
  out.send(Message{0xF0, 0xF7});
  EXPECT_EQ(extra.sent.size(), 1u);

  ListedPort two(MidiPort::Direction::kOutput, {"a", "b"});
  test::RecordingPort extra2;
  PortChoice out2(clock, two, extra2);
  ASSERT_TRUE(out2.open(-1).ok);  // the system's default output
  EXPECT_EQ(two.opened, -1);
  // With two system names, index 2 is the extra port; opening it leaves the system port closed.
  ASSERT_TRUE(out2.open(2).ok);
  EXPECT_TRUE(out2.extraOpen());
  EXPECT_FALSE(two.opened.has_value());
}

TEST(PortChoice, OnlyTheChosenInputIsHeardAndItsFilterApplies) {
  ManualScheduler clock;
  ListedPort system(MidiPort::Direction::kInput, {"a"});
  ListedPort extra(MidiPort::Direction::kInput, {"x"});
  PortChoice in(clock, system, extra);
  std::vector<Message> heard;
  in.setInputHandler(
      [&](std::span<const std::uint8_t> m) { heard.emplace_back(m.begin(), m.end()); });
  in.setWakeHandler([&] { clock.after(Micros{0}, [&] { in.drain(); }); });
  // The filter is set before open and still applies to the extra port, so its 0x80 is dropped. The
  // system port's 0x90 is not heard, because that port was not chosen.
  in.setFilter(0x80, true);
  ASSERT_TRUE(in.open(1).ok);
  system.feed({0x90, 1, 2});
  extra.feed({0x80, 1, 0});
  extra.feed({0x90, 3, 4});
  extra.feed({0xF0, 0x7E, 0xF7});
  clock.runUntilIdle();
  EXPECT_EQ(heard, (std::vector<Message>{{0x90, 3, 4}, {0xF0, 0x7E, 0xF7}}));
}

TEST(RememberedPorts, ANameFoundElsewhereWinsOverAShiftedIndex) {
  const std::vector<std::string> names = {"USB MIDI 2", "USB MIDI 1", "Quillon Virtual Module"};
  // The saved index 0 now holds another name, so the index where "USB MIDI 1" now appears, 1,
  // wins.
  EXPECT_EQ(preferRemembered(names, 0, "USB MIDI 1"), 1);  // re-enumerated
  EXPECT_EQ(preferRemembered(names, 1, "USB MIDI 1"), 1);
  EXPECT_EQ(preferRemembered(names, 0, "Gone"), 0);  // not there: the index as saved
  // An empty name keeps the saved index, even one past the list's end.
  EXPECT_EQ(preferRemembered(names, 5, ""), 5);

  test::TempDir dir;
  // With no file written yet, all names read back empty.
  EXPECT_EQ(readRememberedPorts(dir.path().string()).in, "");
  ASSERT_TRUE(writeRememberedPorts(dir.path().string(), {"in\nput", "out", "kbd"}));
  const RememberedPorts back = readRememberedPorts(dir.path().string());
  // The newline inside the saved name is dropped on the way back.
  EXPECT_EQ(back.in, "input");
  EXPECT_EQ(back.out, "out");
  EXPECT_EQ(back.keyboard, "kbd");
}

}  // namespace
}  // namespace quillon
