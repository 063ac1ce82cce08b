// What the command log and the last-command window show: messages as their bytes in
// upper-case hexadecimal without leading zeros ("F0,41,A,...,F7").
#pragma once

#include <span>
#include <string>

#include "device/sysex.h"

namespace quillon {

// "F0,41,10,0,10,12,...,F7": each byte in hex, no leading zeros, joined by commas.
std::string byteText(std::span<const Byte> message);
// LogMidi: every message of the sent log, oldest first, each followed by the line break.
std::string commandLogText(const SentLog& log);
// LastCom: the last exclusive message handed to the output, or empty.
std::string lastCommandText(const SentLog& log);

}  // namespace quillon
