/*
 * Tests KeyboardPlayer, which turns computer keys, piano drags and external MIDI input into
 * messages on the session's output, plus status texts on panel 3. The fixture sets a recording
 * port as the session's output and a manual scheduler as the clock. This lets tests inspect every
 * sent message and release delayed texts by advancing time. keyDown returns whether the key was
 * taken, and a false return leaves the key to the window.
 */
#include "midi/keyboard_player.h"

#include "device/identity.h"

#include <gtest/gtest.h>

#include "tests/support/recording.h"

namespace quillon {
namespace {

struct Player : ::testing::Test {
  Player() { session.setOutput(&out); }
  test::RecordingViews views;
  // Members are built in declaration order, so views must come before the session that takes it;
  // setOutput runs in the constructor body, after all members exist.
  Session session{views};
  test::RecordingPort out;
  ManualScheduler clock;
  KeyboardPlayer player{session, clock};
};

TEST_F(Player, NoteKeysPlayOnceAndReleaseAtTheOctaveCurrentAtTheRelease) {
  EXPECT_TRUE(player.keyDown('X', false));
  EXPECT_TRUE(player.keyDown('X', false));  // auto-repeat: nothing more
  player.keyUp('X');
  // 'X' at the starting octave is note 0x30 (48), with velocity 0x64 (100) on channel 1.
  EXPECT_EQ(out.sent, (std::vector<Message>{{0x90, 0x30, 0x64}, {0x80, 0x30, 0x00}}));
  EXPECT_EQ(views.last(StatusTarget::kPanel3), "Play Chn. 1 K: " + noteName(48) + " V: 100");

  out.sent.clear();
  // 'R' sets octave base 36, so 'X' now plays 36. 'T' moves the base to 48 while 'X' is held, and
  // the note-off then goes to 48, not 36.
  EXPECT_TRUE(player.keyDown('R', false));  // octave base 36
  EXPECT_EQ(views.last(StatusTarget::kPanel3), "Octave 1");
  player.keyDown('X', false);
  player.keyDown('T', false);  // octave base 48 while X is held
  player.keyUp('X');
  EXPECT_EQ(out.sent, (std::vector<Message>{{0x90, 36, 100}, {0x80, 48, 0}}));

  out.sent.clear();
  // With base 48 the 13th key plays 48 + 12 = 60.
  player.keyDown(keys::kPeriod, false);  // the 13th key: an octave up
  EXPECT_EQ(out.sent, (std::vector<Message>{{0x90, 60, 100}}));
}

TEST_F(Player, SpacePanicsOnSixteenChannelsAndDigitsAreLeftToTheWindow) {
  EXPECT_TRUE(player.keyDown(keys::kSpace, false));
  // One control change 0x7B, MIDI's All Notes Off, per channel, from 0xB0 through 0xBF.
  ASSERT_EQ(out.sent.size(), 16u);
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(out.sent[static_cast<std::size_t>(c)],
              (Message{static_cast<Byte>(0xB0 + c), 0x7B, 0}));
  }
  out.sent.clear();
  // Digits and unmapped letters return false and send nothing.
  EXPECT_FALSE(player.keyDown('5', false));
  EXPECT_FALSE(player.keyDown('A', false));
  EXPECT_TRUE(out.sent.empty());
}

TEST_F(Player, KeypadStepsChannelAndVelocityWithinTheirLimits) {
  struct Case {
    int key;
    int startVelocity;
    int startChannel;
    int velocity;
    int channel;
    std::string panel3;  // empty: nothing shown
  };
  // Velocity steps by 5 and only while the result stays within 0..126: 121 becomes 126, but 122
  // would give 127, so it stays with no text. Likewise 5 goes to 0 while 4 stays. Channel steps by
  // one within 0..15 and is always shown one-based, even when it cannot move.
  const Case cases[] = {
      {keys::kPadAdd, 121, 0, 126, 0, "Note Vel: 126"},
      {keys::kPadAdd, 122, 0, 122, 0, ""},
      {keys::kPadSubtract, 5, 0, 0, 0, "Note Vel: 0"},
      {keys::kPadSubtract, 4, 0, 4, 0, ""},
      {keys::kPadDivide, 100, 0, 100, 0, "Play Chn: 1"},
      {keys::kPadMultiply, 100, 14, 100, 15, "Play Chn: 16"},
      {keys::kPadMultiply, 100, 15, 100, 15, "Play Chn: 16"},
  };
  for (const Case& c : cases) {
    views.texts.clear();
    player.setVelocity(c.startVelocity);
    player.setChannel(c.startChannel);
    EXPECT_TRUE(player.keyDown(c.key, false));
    EXPECT_EQ(player.velocity(), c.velocity) << c.key << " at " << c.startVelocity;
    EXPECT_EQ(player.channel(), c.channel) << c.key;
    EXPECT_EQ(views.last(StatusTarget::kPanel3), c.panel3) << c.key << " at " << c.startVelocity;
  }
  // Keypad keys only change settings; none of them sends a message.
  EXPECT_TRUE(out.sent.empty());
}

TEST_F(Player, InsertOpensTheCommandWindows) {
  std::vector<bool> shown;
  // showCommandWindow receives keyDown's second argument as it stands.
  player.showCommandWindow = [&](bool log) { shown.push_back(log); };
  EXPECT_TRUE(player.keyDown(keys::kInsert, true));
  EXPECT_TRUE(player.keyDown(keys::kInsert, false));
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}

TEST_F(Player, PianoDragPlaysEachNewKeyAndAMoveWithoutButtonReleasesThemAll) {
  // A repeat of the key just entered (62, 62) plays nothing, but going back to 60 plays it again.
  // The release then sends one note-off per note-on, in play order, so 60 is released twice.
  for (int n : {60, 62, 62, 60}) player.pianoEnter(n);
  player.pianoRelease();
  EXPECT_EQ(out.sent, (std::vector<Message>{{0x90, 60, 100},
                                            {0x90, 62, 100},
                                            {0x90, 60, 100},
                                            {0x80, 60, 0},
                                            {0x80, 62, 0},
                                            {0x80, 60, 0}}));
  EXPECT_TRUE(player.played().empty());
}

TEST_F(Player, AFullPlayedListLeavesNoNoteSounding) {
  // Alternating 40 and 41 makes every enter a new key, so more notes are played than the played
  // list can hold.
  for (std::size_t i = 0; i < KeyboardPlayer::kPlayedLimit + 10; ++i) {
    player.pianoEnter(static_cast<int>(i % 2 == 0 ? 40 : 41));
  }
  EXPECT_EQ(player.played().size(), KeyboardPlayer::kPlayedLimit);
  player.pianoRelease();
  int on = 0;
  int off = 0;
  // A status of 0x9n counts as note-on and anything else as note-off. Equal counts show that notes
  // beyond the list's limit were still released.
  for (const Message& m : out.sent) ((m[0] & 0xF0) == 0x90 ? on : off) += 1;
  EXPECT_EQ(on, off);
}

TEST_F(Player, PassThroughRechannelsUnlessThruAndLeavesSystemMessagesAlone) {
  // Channel 2 is the third channel, so 0x90 becomes 0x92 and 0xB5 becomes 0xB2. The thru flag
  // leaves 0x90 as is, and 0xF2 is never changed.
  player.setChannel(2);
  player.passThrough(Message{0x90, 0x3C, 0x40}, false);
  player.passThrough(Message{0x90, 0x3C, 0x40}, true);
  player.passThrough(Message{0xF2, 0x10, 0x20}, false);
  player.passThrough(Message{0xB5, 0x07, 0x64}, false);
  EXPECT_EQ(out.sent,
            (std::vector<Message>{
                {0x92, 0x3C, 0x40}, {0x90, 0x3C, 0x40}, {0xF2, 0x10, 0x20}, {0xB2, 7, 100}}));
  // The texts wait for NoteTm; the last one stays.
  EXPECT_EQ(views.count(StatusTarget::kPanel3), 0u);
  // The four panel-3 texts are posted through the clock and appear only after it advances. The
  // first one describes note 0x3C, which is 60.
  clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(views.count(StatusTarget::kPanel3), 4u);
  EXPECT_EQ(views.texts.front().second, " Ext-Kbd Chn: 3 Note: " + noteName(60));
}

}  // namespace
}  // namespace quillon
