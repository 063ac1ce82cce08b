// Roland exclusive messages: DT1 (data set, 12h) and RQ1 (data request, 11h) with the
// Roland checksum. Every exclusive byte the editor sends is framed by frameExclusive.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/address.h"

namespace quillon {

using Message = std::vector<Byte>;

inline constexpr Byte kRoland = 0x41;
inline constexpr Byte kCommandRQ1 = 0x11;
inline constexpr Byte kCommandDT1 = 0x12;
inline constexpr Byte kDefaultDeviceId = 0x10;

// F0 41 DeviceId 00 10: the opening bytes of every message the editor sends.
using SyxHeader = std::array<Byte, 5>;
constexpr SyxHeader makeSyxHeader(Byte deviceId) {
  return {0xF0, kRoland, deviceId, 0x00, 0x10};
}

// The Roland checksum over address and data (or size) bytes: 128 - (sum mod 128), 128 -> 0.
Byte SyxChecksum(std::span<const Byte> bytes);
Byte SyxChecksum(std::span<const Byte> first, std::span<const Byte> second);

// The one framing function: header, command, first + second, checksum over both, F7.
Message frameExclusive(const SyxHeader& header, Byte command, std::span<const Byte> first,
                       std::span<const Byte> second);
Message frameRQ1(const SyxHeader& header, const Address& address, const SizeField& size);
Message frameDT1(const SyxHeader& header, const Address& address, std::span<const Byte> data);

// A received Roland exclusive message of this model, checked.
struct Exclusive {
  Byte deviceId = 0;
  Byte command = 0;
  Address address;
  std::span<const Byte> body;  // data (DT1) or the four size bytes (RQ1), inside the message
};
enum class ParseError { kNotRoland, kTooShort, kNotThisModel, kBadAddress, kBadChecksum, kNoEnd };
struct Parsed {
  std::optional<Exclusive> message;
  std::optional<ParseError> error;
};
// Checks framing, model id 00 10, 7-bit address and body, and the checksum.
Parsed parseExclusive(std::span<const Byte> message);

// Why a message was refused, for reports: "bad checksum (1F 00 00 00)", "a universal message"...
std::string describeParseError(ParseError error, std::span<const Byte> message);

// The status-label text of a sent message: " Syx: F0,41,10,...,F7," (hexadecimal without
// leading zeros, a comma after every byte) up to 200 bytes, else " Message: 205 Bytes".
std::string ShowSentText(std::span<const Byte> message);

// Upper-case hexadecimal with two digits and a blank between bytes: "F0 41 10 ...".
std::string hexBytes(std::span<const Byte> bytes);
// Parses hexadecimal bytes: "F0 41 10", "F04110", "0xF0,0x41". Nothing on any other text.
std::optional<std::vector<Byte>> parseHexBytes(std::string_view text);

// The last 250 exclusive messages handed to the output, oldest first.
class SentLog {
 public:
  static constexpr std::size_t kCapacity = 250;
  void add(Message message);
  std::size_t size() const { return entries_.size(); }
  const Message& operator[](std::size_t i) const { return entries_[i]; }
  const std::deque<Message>& entries() const { return entries_; }
  void clear() { entries_.clear(); }

 private:
  std::deque<Message> entries_;
};

}  // namespace quillon
