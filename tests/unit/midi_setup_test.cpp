/*
 * Tests MidiSetup, which opens the module's input and output and the keyboard input from saved
 * indices. It also sets their status filters, reports problems through showMessage and asks the
 * module for its identity. Each ListedPort fake records which index it opened, and an empty value
 * means closed.
 */
#include <gtest/gtest.h>

#include "midi/midi_setup.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using FakePort = test::ListedPort;

struct Ports {
  Ports()
      : in(MidiPort::Direction::kInput, {"in A", "in B", "in C"}),
        out(MidiPort::Direction::kOutput, {"out A"}),
        keyboard(MidiPort::Direction::kInput, {"in A", "in B", "in C"}),
        setup(rig.engine.identity, in, out, keyboard) {
    // Every text that MidiSetup shows is collected here for checking.
    setup.showMessage = [this](const std::string& m) { messages.push_back(m); };
  }
  test::Rig rig;
  FakePort in, out, keyboard;
  MidiSetup setup;
  std::vector<std::string> messages;
};

TEST(MidiSetup, LoadFallsBackToTheFirstPortAndOpensWithFilters) {
  Ports s;
  // Input index 5 is beyond the three listed names, so it falls back to index 0 with one message.
  // Output entry 0 opens the system default, −1.
  s.setup.state.inPort = 5;
  s.setup.state.outPort = 0;
  s.setup.state.keyboardPort = 2;
  s.setup.state.keyboardActivate = true;
  s.setup.load();
  ASSERT_EQ(s.messages.size(), 1u);
  EXPECT_EQ(s.messages[0], "MIDI IN - Sysex\r\nMidi IN Interface not set! Default to in A");
  EXPECT_EQ(s.in.opened, 0);
  EXPECT_EQ(s.out.opened, -1) << "entry 0 of the output list is the default output";
  EXPECT_EQ(s.keyboard.opened, 2);
  // The module input passes exclusive messages, note-on and control change only.
  EXPECT_TRUE(s.in.filtered(0x80));
  EXPECT_FALSE(s.in.filtered(0x90));
  EXPECT_FALSE(s.in.filtered(0xB5));
  EXPECT_TRUE(s.in.filtered(0xC0));
  EXPECT_TRUE(s.keyboard.filtered(0xFE));
  EXPECT_FALSE(s.keyboard.filtered(0x90));
  // And the module is asked who it is.
  EXPECT_EQ(s.rig.views.last(StatusTarget::kConnection), "OFF-LINE");
  // Running the rig answers the identity request, which brings the module online.
  ASSERT_TRUE(s.rig.run());
  EXPECT_TRUE(s.rig.engine.identity.online());
}

TEST(MidiSetup, TheKeyboardNeverSharesTheModulesInput) {
  Ports s;
  // Equal keyboard and module input ports are refused with a message.
  EXPECT_FALSE(s.setup.keyboardActivate(true, 1, 1));
  EXPECT_EQ(s.messages.back(),
            "Setting Keyboard Controller and Midi In XV to the same port is not allowed!");
  // Equal ports with "Activate" already ticked: only the module input opens, silently.
  s.setup.enable(1, 1, 1, true, false);
  // Output entry 1 opens system port 0, one lower, in line with entry 0 opening the default −1.
  EXPECT_EQ(s.in.opened, 1);
  EXPECT_FALSE(s.keyboard.opened);
  EXPECT_EQ(s.out.opened, 0);
  EXPECT_EQ(s.messages.size(), 1u);
  // disable closes both the module input and the output.
  s.setup.disable(1, 1, 1);
  EXPECT_FALSE(s.in.opened);
  EXPECT_FALSE(s.out.opened);
}

}  // namespace
}  // namespace quillon
