/*
 * Checks the text form of sent messages: each byte in uppercase hex without leading zeros, joined
 * by commas. It also checks a log that keeps the latest 250 messages and prints them oldest first,
 * each followed by CRLF.
 */
#include "midi/command_log.h"

#include <gtest/gtest.h>

#include "device/session.h"

namespace quillon {
namespace {

TEST(CommandLog, BytesInHexWithoutLeadingZeros) {
  EXPECT_EQ(byteText(Message{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x0A, 0x7F, 0xF7}),
            "F0,41,10,0,10,12,A,7F,F7");
  EXPECT_EQ(byteText(Message{}), "");
}

TEST(CommandLog, ShowsTheLast250MessagesOldestFirst) {
  SentLog log;
  EXPECT_EQ(commandLogText(log), "");
  EXPECT_EQ(lastCommandText(log), "");
  // Numbers each of 251 messages with two 7-bit bytes, so 251 gives 1 and 0x7B. Only 250 are kept,
  // so message 1 drops out and message 2 leads.
  for (int i = 1; i <= 251; ++i) {
    log.add(Message{0xF0, static_cast<Byte>(i / 128), static_cast<Byte>(i % 128), 0xF7});
  }
  const std::string text = commandLogText(log);
  EXPECT_EQ(text.rfind("F0,0,2,F7\r\n", 0), 0u);  // message 2 first
  EXPECT_TRUE(text.ends_with("F0,1,7B,F7\r\n"));  // message 251 last
  std::size_t lines = 0;
  // Counts CRLF pairs from the left, stepping two bytes past each one found.
  for (std::size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 250u);
  EXPECT_EQ(lastCommandText(log), "F0,1,7B,F7");
}

}  // namespace
}  // namespace quillon
