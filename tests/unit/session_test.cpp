/*
 * Checks that a session sends data sets and requests through its output port and records each one
 * in its sent log. It also checks that only data sets appear on the sent label and that loop-back
 * sends also reach the loop-back callback. A last test checks the cold-start state of a fresh
 * session: device id 0x10, buffers of fixed sizes and the keyboard and transfer defaults.
 */
#include <gtest/gtest.h>

#include <map>

#include "device/session.h"
#include "tests/support/recording.h"

namespace quillon {
namespace {

TEST(Session, SendsLogsAndShowsThroughOneDoor) {
  test::RecordingViews views;
  Session session(views);
  test::RecordingPort port;
  session.setOutput(&port);
  std::vector<Message> looped;
  session.setLoopBack([&](std::span<const Byte> m) { looped.emplace_back(m.begin(), m.end()); });

  const Address address{{0x1F, 0x00, 0x00, 0x0E}};
  const Byte value[] = {0x7F};
  session.SendDT1(address, value);
  // The label prints each byte in hex without leading zeros, separated by commas, so 0x00 reads 0
  // and 0x0E reads E.
  EXPECT_EQ(views.last(StatusTarget::kSentLabel), " Syx: F0,41,10,0,10,12,1F,0,0,E,7F,54,F7,");
  session.SendRQ1(0x1F, 0, 0, 0, 0, 0, 0, 0x4F);
  // Device id 0x11 changes the third byte of every later message but not the checksum, which stays
  // 54 because the device id is not summed.
  session.setDeviceId(0x11);
  session.SendDT1LoopBack(address, value);

  const std::vector<std::string> expected{
      "F0 41 10 00 10 12 1F 00 00 0E 7F 54 F7",
      "F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 12 F7",
      "F0 41 11 00 10 12 1F 00 00 0E 7F 54 F7",
  };
  ASSERT_EQ(port.sent.size(), 3u);
  ASSERT_EQ(session.SentLog.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(hexBytes(port.sent[i]), expected[i]);
    EXPECT_EQ(session.SentLog[i], port.sent[i]);
  }
  // Only the loop-back send reaches the callback, and it gets the same bytes that went to the
  // port.
  ASSERT_EQ(looped.size(), 1u);
  EXPECT_EQ(looped[0], port.sent[2]);
  // A request is not shown on the sent label.
  EXPECT_EQ(views.count(StatusTarget::kSentLabel), 2u);
}

TEST(Session, StartsWithTheSharedStateOfAColdStart) {
  Session session;
  EXPECT_EQ(session.deviceId(), 0x10);
  EXPECT_EQ(hexBytes(session.syxHeader()), "F0 41 10 00 10");
  EXPECT_EQ(session.XV_Buffer.size(), 638'467u);
  EXPECT_EQ(session.XV_UserData.size(), 426'825u);
  EXPECT_EQ(session.keyboardOctaveBase, 48);
  EXPECT_EQ(session.keyboardVelocity, 100);
  EXPECT_EQ(session.TransferState, transfer::kNone);
  EXPECT_EQ(Session::LineBreak, "\r\n");
}

}  // namespace
}  // namespace quillon
