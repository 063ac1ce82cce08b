/*
 * Turns sent messages into the log's text: byteText formats one message, and the two log functions
 * apply it to every entry or to the newest.
 */
#include "midi/command_log.h"

#include "device/session.h"

namespace quillon {

std::string byteText(std::span<const Byte> message) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(message.size() * 3);
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (i > 0) text += ',';
    const Byte b = message[i];
    // Bytes below 16 get one digit, so 0x0A prints as "A".
    if (b >= 16) text += kDigits[b >> 4];
    text += kDigits[b & 0x0F];
  }
  return text;
}

std::string commandLogText(const SentLog& log) {
  std::string text;
  for (const Message& m : log.entries()) {
    text += byteText(m);
    text += Session::LineBreak;
  }
  return text;
}

std::string lastCommandText(const SentLog& log) {
  return log.size() == 0 ? std::string() : byteText(log[log.size() - 1]);
}

}  // namespace quillon
