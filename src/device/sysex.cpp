/*
 * Builds, checks and prints Roland exclusive messages. frameExclusive is the one place outgoing
 * bytes are put together; frameRQ1 and frameDT1 only pick the command and the span that follows
 * the address. parseExclusive runs its checks in a fixed order and returns a body that points into
 * the caller's buffer. describeParseError turns the resulting error back into report text. The hex
 * helpers convert bytes to text and back, and SentLog keeps a bounded history of sent messages.
 */
#include "device/sysex.h"

#include <cctype>
#include <cstdio>

namespace quillon {

// Both spans are summed as one run, so address and data need not be joined first. Example: 10 00
// 00 00 05 sums to 21, and 128 - 21 = 107 (6B). A sum that is a multiple of 128 gives 128, which
// the final mod 128 turns into 0.
Byte SyxChecksum(std::span<const Byte> first, std::span<const Byte> second) {
  unsigned sum = 0;
  for (Byte v : first) sum += v;
  for (Byte v : second) sum += v;
  return static_cast<Byte>((128 - sum % 128) % 128);
}

Byte SyxChecksum(std::span<const Byte> bytes) {
  return SyxChecksum(bytes, {});
}

Message frameExclusive(const SyxHeader& header, Byte command, std::span<const Byte> first,
                       std::span<const Byte> second) {
  Message m;
  // The 3 counts the command, checksum and F7; the header and command stay outside the checksum.
  m.reserve(header.size() + 3 + first.size() + second.size());
  m.insert(m.end(), header.begin(), header.end());
  m.push_back(command);
  m.insert(m.end(), first.begin(), first.end());
  m.insert(m.end(), second.begin(), second.end());
  m.push_back(SyxChecksum(first, second));
  m.push_back(0xF7);
  return m;
}

Message frameRQ1(const SyxHeader& header, const Address& address, const SizeField& size) {
  return frameExclusive(header, kCommandRQ1, address.b, size.b);
}

Message frameDT1(const SyxHeader& header, const Address& address, std::span<const Byte> data) {
  return frameExclusive(header, kCommandDT1, address.b, data);
}

// Exclusive::body points into m, so m must outlive the result. The device id and the command byte
// are taken as they are, not checked.
Parsed parseExclusive(std::span<const Byte> m) {
  if (m.empty() || m[0] != 0xF0 || (m.size() > 1 && m[1] != kRoland)) {
    return {std::nullopt, ParseError::kNotRoland};
  }
  // F0 41 dev 00 10 cmd a a a a (body) sum F7: at least 12 bytes.
  if (m.size() < 12) return {std::nullopt, ParseError::kTooShort};
  if (m.back() != 0xF7) return {std::nullopt, ParseError::kNoEnd};
  if (m[3] != 0x00 || m[4] != 0x10) return {std::nullopt, ParseError::kNotThisModel};
  const auto inner = m.subspan(6, m.size() - 8);  // address + body
  // This covers indices 2 to size-2, so the device id, the command and the checksum byte are
  // tested too. Any of them above 127 reports kBadAddress, not only address bytes.
  for (Byte v : m.subspan(2, m.size() - 3)) {
    if (v > 127) return {std::nullopt, ParseError::kBadAddress};
  }
  if (SyxChecksum(inner) != m[m.size() - 2]) return {std::nullopt, ParseError::kBadChecksum};
  Exclusive e;
  e.deviceId = m[2];
  e.command = m[5];
  e.address = Address{{m[6], m[7], m[8], m[9]}};
  e.body = m.subspan(10, m.size() - 12);
  return {e, std::nullopt};
}

// m must be the message that parseExclusive refused. For kBadChecksum it reads bytes 6 to 9, which
// exist because the checksum is tested only on messages of 12 bytes or more.
std::string describeParseError(ParseError error, std::span<const Byte> m) {
  switch (error) {
    case ParseError::kNotRoland:
      return m.size() > 1 && m[1] == 0x7E ? "a universal message" : "another maker's message";
    case ParseError::kNotThisModel:
      return "another Roland model's message";
    case ParseError::kBadChecksum:
      return "bad checksum (" + toHex(Address{{m[6], m[7], m[8], m[9]}}) + ")";
    case ParseError::kTooShort:
    case ParseError::kNoEnd:
      return "truncated message";
    case ParseError::kBadAddress:
      return "a byte above 127 inside the message";
  }
  return "not an exclusive message of this module";
}

std::string ShowSentText(std::span<const Byte> message) {
  if (message.size() > 200) return " Message: " + std::to_string(message.size()) + " Bytes";
  std::string text = " Syx: ";
  char digits[4];
  for (Byte v : message) {
    std::snprintf(digits, sizeof digits, "%X", v);
    text += digits;
    text += ',';
  }
  return text;
}

std::string hexBytes(std::span<const Byte> bytes) {
  std::string text;
  text.reserve(bytes.size() * 3);
  char digits[4];
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
    if (i) text += ' ';
    text += digits;
  }
  return text;
}

// pending holds a high nibble until its partner digit arrives. A separator or the end of the text
// flushes a lone digit as a byte of its own, so "F 41" gives 0F 41 and "ABC" gives AB 0C. Any
// other character rejects the whole text.
std::optional<std::vector<Byte>> parseHexBytes(std::string_view text) {
  std::vector<Byte> out;
  int pending = -1;
  auto flush = [&] {
    if (pending >= 0) out.push_back(static_cast<Byte>(pending));
    pending = -1;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A 0x prefix is skipped only between bytes. After a lone digit, as in "A0x1", the 0 pairs
    // with the A and the x then fails the parse.
    if (c == '0' && i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        pending < 0) {
      ++i;
      continue;
    }
    if (std::isxdigit(static_cast<unsigned char>(c))) {
      const int v = std::isdigit(static_cast<unsigned char>(c))
                        ? c - '0'
                        : std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
      if (pending < 0) {
        pending = v;
      } else {
        out.push_back(static_cast<Byte>(pending * 16 + v));
        pending = -1;
      }
    } else if (c == ' ' || c == ',' || c == '\t' || c == ':' || c == '\n' || c == '\r') {
      flush();
    } else {
      return std::nullopt;
    }
  }
  flush();
  return out;
}

// Entries are dropped from the front, so the newest kCapacity messages stay in send order.
void SentLog::add(Message message) {
  entries_.push_back(std::move(message));
  while (entries_.size() > kCapacity) entries_.pop_front();
}

}  // namespace quillon
