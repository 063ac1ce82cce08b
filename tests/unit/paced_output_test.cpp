#include <gtest/gtest.h>

#include "device/session.h"
#include "midi/paced_output.h"
#include "tests/support/recording.h"

namespace quillon {
namespace {

TEST(PacedOutput, BurstsKeepTheirGapAndNothingChangesOrder) {
  ManualScheduler clock;
  test::RecordingPort port;
  PacedOutput paced(clock, port);  // 20 ms after each message has crossed a 31,250-baud cable
  const Message big(100, 0xF0), edit(13, 0xF0);
  paced.send(edit);  // nothing queued: at once
  EXPECT_EQ(port.sent.size(), 1u);
  paced.send(big, Pace::kBurst);
  paced.send(big, Pace::kBurst);
  paced.send(edit);  // waits behind the burst and for the cable, without a gap of its own
  EXPECT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(paced.pending(), 3u);
  // 13 bytes take 4.16 ms, 100 bytes 32 ms; each burst message waits for the cable and 20 ms.
  const Micros end{4'160 + 20'000 + 32'000 + 20'000 + 32'000};
  const auto queued = paced.queued();
  EXPECT_EQ(queued.messages, 3u);
  EXPECT_EQ(queued.bytes, 213u);
  EXPECT_EQ(queued.estimated, end + Micros{4'160});
  while (clock.runNext()) {
  }
  ASSERT_EQ(port.sent.size(), 4u);
  EXPECT_EQ(port.sent[3].size(), 13u);
  EXPECT_EQ(clock.now(), end);
}

TEST(PacedOutput, AWaitingEditOfTheSameParameterTakesTheNewerValue) {
  ManualScheduler clock;
  test::RecordingPort port;
  PacedOutput paced(clock, port);
  Session session;
  session.setOutput(&paced);
  const Address cutoff{{0x1F, 0x00, 0x20, 0x2F}}, other{{0x1F, 0x00, 0x20, 0x30}};
  const Address toneStart{{0x1F, 0x00, 0x20, 0x00}};
  {
    Session::Burst burst(session);
    session.SendDT1(toneStart, std::vector<Byte>(40, 0));  // occupies the cable
  }
  // A drag: three values of the cutoff with another parameter between, then the tone block
  // written again by a burst, then the cutoff once more.
  for (const Byte v : {Byte{10}, Byte{20}, Byte{30}}) {
    const Byte value[] = {v};
    session.SendDT1(cutoff, value);
    if (v == 10) session.SendDT1(other, value);
  }
  EXPECT_EQ(paced.stats().coalesced, 2u);
  {
    Session::Burst burst(session);
    session.SendDT1(toneStart, std::vector<Byte>(60, 1));  // covers the cutoff's byte
  }
  const Byte last[] = {40};
  session.SendDT1(cutoff, last);  // must follow the block, not jump ahead of it
  clock.runUntilIdle();

  std::vector<std::pair<std::string, std::size_t>> wire;
  for (const Message& m : port.sent) {
    wire.emplace_back(toHex(Address{{m[6], m[7], m[8], m[9]}}), m.size() == 13 ? m[10] : 0);
  }
  const std::vector<std::pair<std::string, std::size_t>> expected{{"1F 00 20 00", 0},
                                                                  {"1F 00 20 2F", 30},
                                                                  {"1F 00 20 30", 10},
                                                                  {"1F 00 20 00", 0},
                                                                  {"1F 00 20 2F", 40}};
  EXPECT_EQ(wire, expected);
  // The log shows what left, not the edits that were replaced.
  ASSERT_EQ(session.SentLog.size(), port.sent.size());
  for (std::size_t i = 0; i < port.sent.size(); ++i) EXPECT_EQ(session.SentLog[i], port.sent[i]);
}

TEST(PacedOutput, WhatIsDiscardedIsReturnedAndNotLogged) {
  ManualScheduler clock;
  test::RecordingPort port;
  PacedOutput paced(clock, port);
  Session session;
  session.setOutput(&paced);
  bool toldDropped = false;
  {
    Session::Burst burst(session);
    for (int i = 0; i < 5; ++i) {
      session.SendDT1(Address{{0x30, 0x00, 0x00, 0x00}}, std::vector<Byte>(50, 1));
    }
  }
  session.LogAndSend(
      frameRQ1(session.syxHeader(), Address{{0x30, 0, 0, 0}}, SizeField{{0, 0, 0, 79}}),
      [&](Micros) { toldDropped = true; });
  EXPECT_EQ(port.sent.size(), 1u);
  const auto dropped = paced.discardQueued();
  EXPECT_EQ(dropped.size(), 5u);
  EXPECT_TRUE(toldDropped);  // a request waiting for its time-out is not left waiting
  EXPECT_EQ(paced.queued().messages, 0u);
  EXPECT_TRUE(clock.runUntilIdle());
  EXPECT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(session.SentLog.size(), 1u);
}

}  // namespace
}  // namespace quillon
