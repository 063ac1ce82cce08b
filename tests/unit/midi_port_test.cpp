/*
 * Tests MidiPort's input and error paths through RecordingPort, plus ManualScheduler. feed and
 * feedError only queue input; handlers run when drain is called. The wake handler lets a port ask
 * its owner to schedule that drain, and the tests route it through the manual clock. Status
 * filters drop short messages but never exclusive ones.
 */
#include <gtest/gtest.h>

#include "midi/scheduler.h"
#include "tests/support/recording.h"

namespace quillon {
namespace {

TEST(MidiPort, FiltersShortMessagesButNeverExclusive) {
  test::RecordingPort in(MidiPort::Direction::kInput);
  // Every status is filtered except note-on 0x90–0x9F. So 0x80 and 0xFE are dropped, while 0xF0
  // still passes although its filter is set.
  for (int s = 0; s < 256; ++s) in.setFilter(static_cast<std::uint8_t>(s), true);
  for (int s = 0x90; s <= 0x9F; ++s) in.setFilter(static_cast<std::uint8_t>(s), false);
  std::vector<Message> got;
  in.setInputHandler([&](std::span<const Byte> m) { got.emplace_back(m.begin(), m.end()); });
  in.feed({0x80, 60, 0});
  in.feed({0x90, 60, 100});
  in.feed({0xF0, 0x7E, 0x10, 0x06, 0x02, 0xF7});
  in.feed({0xFE});
  // drain returns how many messages reached the handler, here the note-on and the exclusive
  // message.
  EXPECT_EQ(in.drain(), 2u);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0][0], 0x90);
  EXPECT_EQ(got[1][0], 0xF0);
}

TEST(MidiPort, InputWaitsWhileNotReceivingAndDrainsOnTheOwnersTurn) {
  ManualScheduler clock;
  test::RecordingPort in(MidiPort::Direction::kInput);
  // The wake handler only posts a zero-delay drain, so feed itself never runs the input handler.
  in.setWakeHandler([&] { clock.after(Micros{0}, [&] { in.drain(); }); });
  int handled = 0;
  in.setInputHandler([&](std::span<const Byte>) { ++handled; });
  in.feed({0xF0, 0xF7});
  EXPECT_EQ(handled, 0) << "input is handled on the owner's turn, not inside post";
  // While not receiving, a drain leaves the message queued; waiting() still counts it.
  in.setReceiving(false);
  clock.runUntilIdle();
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(in.waiting(), 1u);
  in.setReceiving(true);
  in.drain();
  EXPECT_EQ(handled, 1);
}

TEST(MidiPort, InputThatArrivedBeforeTheOwnerListenedIsDrainedWithoutAnotherMessage) {
  // A port opened for a peer that is already connected may receive before its owner has set
  // the handlers: a single request must not wait for a second one to wake the owner.
  ManualScheduler clock;
  test::RecordingPort in(MidiPort::Direction::kInput);
  // Input and an error arrive before any handler is set. Setting the wake handler with input
  // already queued has to wake the owner, because nothing else is fed afterwards.
  in.feed({0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7});
  in.feedError("driver hiccup");
  std::vector<Message> got;
  std::vector<std::string> errors;
  in.setInputHandler([&](std::span<const Byte> m) { got.emplace_back(m.begin(), m.end()); });
  in.setErrorHandler([&](std::string_view e) { errors.emplace_back(e); });
  in.setWakeHandler([&] { clock.after(Micros{0}, [&] { in.drain(); }); });
  clock.runUntilIdle();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].size(), 6u);
  EXPECT_EQ(errors, std::vector<std::string>{"driver hiccup"});
  // An empty port is not woken for nothing.
  test::RecordingPort quiet(MidiPort::Direction::kInput);
  int wakes = 0;
  quiet.setWakeHandler([&] { ++wakes; });
  // Setting a wake handler on a port with nothing queued must not call it.
  EXPECT_EQ(wakes, 0);
}

TEST(MidiPort, ErrorsReachTheOwnerAndSendingOnAClosedPortIsReported) {
  test::RecordingPort out;
  std::vector<std::string> errors;
  out.setErrorHandler([&](std::string_view e) { errors.emplace_back(e); });
  // On a closed port, send reports one error at once and records nothing.
  out.close();
  const Byte m[] = {0xF0, 0xF7};
  out.send(m);
  EXPECT_TRUE(out.sent.empty());
  ASSERT_EQ(errors.size(), 1u);
  // A fed error is only queued; it reaches the handler at the next drain.
  out.feedError("driver went away");
  EXPECT_EQ(errors.size(), 1u);
  out.drain();
  EXPECT_EQ(errors.back(), "driver went away");
}

TEST(ManualScheduler, RunsInTimeOrderAndForgetsCancelledTimers) {
  ManualScheduler clock;
  std::string order;
  clock.after(20ms, [&] { order += "c"; });
  const auto b = clock.after(10ms, [&] { order += "x"; });
  clock.after(10ms, [&] { order += "b"; });
  // A timer posted at zero delay from inside another zero-delay timer still runs before the 10 ms
  // timers. This gives "a" then "a2".
  clock.after(Micros{0}, [&] {
    order += "a";
    clock.after(Micros{0}, [&] { order += "a2"; });
  });
  clock.cancel(b);
  clock.advance(15ms);
  // At 15 ms, "x" was cancelled and "c" at 20 ms has not run, so only "a", "a2" and "b" have run.
  EXPECT_EQ(order, "aa2b");
  EXPECT_EQ(clock.now(), Micros{15'000});
  // runUntilIdle runs the remaining timer and moves the clock to its time, 20 ms.
  EXPECT_TRUE(clock.runUntilIdle());
  EXPECT_EQ(order, "aa2bc");
  EXPECT_EQ(clock.now(), Micros{20'000});
}

}  // namespace
}  // namespace quillon
