/*
 * Checks how system exclusive messages are framed, displayed, logged and parsed. frameRQ1 and
 * frameDT1 wrap an address and a size or data in a header built from a device id, and append a
 * checksum. ShowSentText renders short messages byte by byte and long ones as a byte count, and
 * SentLog keeps only recent messages. parseExclusive accepts a message or names why it refuses it,
 * and parseHexBytes reads hex text.
 */
#include <gtest/gtest.h>

#include "device/sysex.h"

namespace quillon {
namespace {

// Both helpers dereference without checking, so every literal passed to them must be valid.
Message bytes(const char* hex) {
  return *parseHexBytes(hex);
}
Address A(int a, int b, int c, int d) {
  return *Address::of(a, b, c, d);
}

TEST(Sysex, FramesRequestsAndDataSets) {
  const SyxHeader id10 = makeSyxHeader(0x10);
  const SyxHeader id11 = makeSyxHeader(0x11);
  const std::vector<Byte> seven{0x7F};
  struct Case {
    const char* what;
    Message message;
    const char* expected;
  };
  // The checksum brings the sum of address, size and data bytes up to a multiple of 128. For
  // example 1F+4F = 110 and 128-110 = 18 = 0x12, as in the first row, and 10+70 = 128 gives 0.
  // Likewise 1F+0E+7F = 172, 172 mod 128 = 44 and 128-44 = 0x54, and 02+04 = 6 gives 0x7A.
  const Case cases[] = {
      {"temporary patch common RQ1", frameRQ1(id10, A(0x1F, 0, 0, 0), A(0, 0, 0, 0x4F)),
       "F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 12 F7"},
      {"sum of 128 gives checksum 0", frameRQ1(id10, A(0x10, 0, 0, 0), A(0, 0, 0, 0x70)),
       "F0 41 10 00 10 11 10 00 00 00 00 00 00 70 00 F7"},
      {"one-byte DT1", frameDT1(id10, A(0x1F, 0, 0, 0x0E), seven),
       "F0 41 10 00 10 12 1F 00 00 0E 7F 54 F7"},
      {"device id is not summed", frameDT1(id11, A(0x1F, 0, 0, 0x0E), seven),
       "F0 41 11 00 10 12 1F 00 00 0E 7F 54 F7"},
      {"master tune", frameDT1(id10, A(0x02, 0, 0, 0), bytes("00 04 00 00")),
       "F0 41 10 00 10 12 02 00 00 00 00 04 00 00 7A F7"},
  };
  for (const Case& c : cases) EXPECT_EQ(hexBytes(c.message), c.expected) << c.what;

  // Split between the two arguments differently: the checksum covers both, in order.
  const Byte first[] = {0x1F, 0x00};
  const Byte second[] = {0x00, 0x0E, 0x7F};
  // frameExclusive sums the two spans as one run, so this gives the same 54 as the one-byte DT1
  // above.
  EXPECT_EQ(hexBytes(frameExclusive(id10, kCommandDT1, first, second)),
            "F0 41 10 00 10 12 1F 00 00 0E 7F 54 F7");
}

TEST(Sysex, ShowSentText) {
  EXPECT_EQ(ShowSentText(bytes("F0 41 10 00 10 12 1F 00 00 0E 7F 54 F7")),
            " Syx: F0,41,10,0,10,12,1F,0,0,E,7F,54,F7,");
  const Message rhythmTone =
      frameDT1(makeSyxHeader(0x10), A(0x1F, 0x10, 0x10, 0), std::vector<Byte>(193, 0));
  EXPECT_EQ(ShowSentText(rhythmTone), " Message: 205 Bytes");
  EXPECT_EQ(ShowSentText(std::vector<Byte>(200, 0)).substr(0, 6), " Syx: ");
  EXPECT_EQ(ShowSentText(std::vector<Byte>(201, 0)), " Message: 201 Bytes");
}

TEST(Sysex, SentLogKeepsTheLast250) {
  SentLog log;
  // 251 adds into a log that keeps 250 drop the first message, so the oldest entry starts with 2
  // and the newest with 251.
  for (int i = 1; i <= 251; ++i) log.add(Message{static_cast<Byte>(i % 256)});
  ASSERT_EQ(log.size(), 250u);
  EXPECT_EQ(log[0][0], 2);
  EXPECT_EQ(log[249][0], 251);
}

TEST(Sysex, ParsesAndRefusesReceivedMessages) {
  struct Case {
    const char* what;
    const char* hex;
    std::optional<ParseError> error;
  };
  // A foreign maker byte is refused before the model is checked, and an empty message gets the
  // maker error rather than kTooShort. In the byte-80 row the checksum 53 is valid, so the refusal
  // comes only from the data byte.
  const Case cases[] = {
      {"good DT1", "F0 41 10 00 10 12 1F 00 00 0E 7F 54 F7", std::nullopt},
      {"good RQ1", "F0 41 10 00 10 11 1F 00 00 00 00 00 00 4F 12 F7", std::nullopt},
      {"bad checksum", "F0 41 10 00 10 12 1F 00 00 0E 7F 55 F7", ParseError::kBadChecksum},
      {"other maker", "F0 43 10 00 10 12 1F 00 00 0E 7F 54 F7", ParseError::kNotRoland},
      {"other model", "F0 41 10 00 6A 12 1F 00 00 0E 7F 54 F7", ParseError::kNotThisModel},
      {"too short", "F0 41 10 00 10 12 1F 00 F7", ParseError::kTooShort},
      {"no end", "F0 41 10 00 10 12 1F 00 00 0E 7F 54 00", ParseError::kNoEnd},
      {"data byte above 127", "F0 41 10 00 10 12 1F 00 00 0E 80 53 F7", ParseError::kBadAddress},
      {"empty", "", ParseError::kNotRoland},
  };
  for (const Case& c : cases) {
    const Message m = bytes(c.hex);
    const Parsed p = parseExclusive(m);
    EXPECT_EQ(p.error, c.error) << c.what;
    // A parsed message is present exactly when no error is reported.
    EXPECT_EQ(p.message.has_value(), !c.error.has_value()) << c.what;
  }
  const Message m = bytes("F0 41 10 00 10 12 1F 00 00 0E 7F 54 F7");
  const Parsed p = parseExclusive(m);
  // The address keeps its four bytes, and the body holds only the data between the address and the
  // checksum.
  EXPECT_EQ(p.message->address, A(0x1F, 0, 0, 0x0E));
  ASSERT_EQ(p.message->body.size(), 1u);
  EXPECT_EQ(p.message->body[0], 0x7F);
}

TEST(Sysex, ParsesHexText) {
  // Bytes may be separated by spaces or commas, carry a 0x prefix, be lower case or run together
  // in pairs. A non-hex digit fails the whole parse, and empty text gives an empty message.
  EXPECT_EQ(parseHexBytes("F0 41,0x10 7f"), (Message{0xF0, 0x41, 0x10, 0x7F}));
  EXPECT_EQ(parseHexBytes("1F000000"), (Message{0x1F, 0, 0, 0}));
  EXPECT_FALSE(parseHexBytes("1G"));
  EXPECT_EQ(parseHexBytes(""), Message{});
}

}  // namespace
}  // namespace quillon
