#include <gtest/gtest.h>

#include <functional>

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

// An output port that notes when each message was handed to it.
class TimedPort final : public MidiPort {
 public:
  explicit TimedPort(const Scheduler& clock) : MidiPort(Direction::kOutput), clock_(clock) {}
  std::vector<std::string> portNames() override { return {"timed"}; }
  PortResult open(int) override { return PortResult::success(); }
  void close() override {}
  bool isOpen() const override { return true; }
  std::string openName() const override { return "timed"; }
  struct Sent {
    std::string address;
    Micros at;
  };
  std::vector<Sent> sent;

 protected:
  void sendNow(std::span<const std::uint8_t> m) override {
    sent.push_back({m.size() >= 10 ? toHex(Address{{m[6], m[7], m[8], m[9]}}) : "", clock_.now()});
  }

 private:
  const Scheduler& clock_;
};

TEST(PacedOutput, ALiveEditPassesABurstUnlessTheBurstStillWritesItsBytes) {
  // A burst of three rhythm tones (193 bytes each); the first is on the wire when, 10 ms
  // later, the case sends what it sends.
  const std::vector<Address> burst{Address{{0x1F, 0x10, 0x10, 0x00}},
                                   Address{{0x1F, 0x10, 0x12, 0x00}},
                                   Address{{0x1F, 0x10, 0x14, 0x00}}};
  const Address cutoff{{0x1F, 0x00, 0x20, 0x49}};  // tone 1 cutoff of the temporary patch
  const Byte value[] = {5};
  struct Case {
    const char* what;
    std::function<void(Session&)> send;
    std::vector<std::string> expected;  // "E" stands for the burst's messages, in order
  };
  const Case cases[] = {
      {"a tone edit",
       [&](Session& s) { s.SendDT1(cutoff, value); },
       {"E", "1F 00 20 49", "E", "E"}},
      {"an edit of a rhythm tone the burst still writes",
       [&](Session& s) {
         s.SendDT1(Address{{0x1F, 0x10, 0x12, 0x05}}, value);
       },
       {"E", "E", "1F 10 12 05", "E"}},
      {"an edit of the rhythm tone on the wire",
       [&](Session& s) {
         s.SendDT1(Address{{0x1F, 0x10, 0x10, 0x05}}, value);
       },
       {"E", "1F 10 10 05", "E", "E"}},
      {"a part's level",
       [&](Session& s) {
         s.SendDT1(Address{{0x10, 0x00, 0x20, 0x07}}, value);
       },
       {"E", "10 00 20 07", "E", "E"}},
      {"a sound chosen for a part",
       [&](Session& s) {
         s.SendDT1(Address{{0x10, 0x00, 0x20, 0x04}}, value);
       },
       {"E", "E", "E", "10 00 20 04"}},
      {"a sound chosen in the setup",
       [&](Session& s) {
         s.SendDT1(Address{{0x01, 0x00, 0x00, 0x04}}, value);
       },
       {"E", "E", "E", "01 00 00 04"}},
      {"two edits keep their order",
       [&](Session& s) {
         s.SendDT1(cutoff, value);
         s.SendDT1(Address{{0x1F, 0x00, 0x00, 0x0E}}, value);
       },
       {"E", "1F 00 20 49", "1F 00 00 0E", "E", "E"}},
      {"a request that reads other bytes is passed too",
       [&](Session& s) {
         s.SendRQ1(Address{{0x1F, 0x00, 0x00, 0x00}}, SizeField{{0, 0, 0, 79}});
         s.SendDT1(cutoff, value);
       },
       {"E", "1F 00 20 49", "E", "E", "1F 00 00 00"}},
      {"a request that reads the edited bytes is not",
       [&](Session& s) {
         s.SendRQ1(Address{{0x1F, 0x00, 0x20, 0x00}}, SizeField{{0, 0, 1, 9}});
         s.SendDT1(cutoff, value);
       },
       {"E", "E", "E", "1F 00 20 00", "1F 00 20 49"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ManualScheduler clock;
    TimedPort port(clock);
    PacedOutput paced(clock, port);
    Session session;
    session.setOutput(&paced);
    {
      Session::Burst b(session);
      for (const Address& a : burst) session.SendDT1(a, std::vector<Byte>(193, 1));
    }
    clock.advance(std::chrono::milliseconds(10));
    c.send(session);
    clock.runUntilIdle();
    std::vector<std::string> order;
    std::size_t next = 0;
    for (const TimedPort::Sent& s : port.sent) {
      const bool ofBurst = next < burst.size() && s.address == toHex(burst[next]);
      if (ofBurst) ++next;
      order.push_back(ofBurst ? "E" : s.address);
    }
    EXPECT_EQ(order, c.expected);
    if (c.expected[1] != "E") {
      // Right after the first rhythm tone (205 bytes) has crossed the cable; the burst then
      // goes on with its gap after the edit.
      EXPECT_EQ(port.sent[1].at, Micros{65'600});
      EXPECT_EQ(port.sent[2].at - port.sent[1].at,
                Micros{static_cast<std::int64_t>(c.expected[2] == "E" ? 4'160 + 20'000 : 4'160)});
    }
  }
}

}  // namespace
}  // namespace quillon
