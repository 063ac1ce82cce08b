/*
 * Pulls options out of an argument list, removing each argument it consumes so that only the
 * others remain.
 */
#include "cli/options.h"

#include <algorithm>

namespace quillon::cli {

std::string takeOption(Args& args, const std::string& name, const std::string& fallback) {
  // A name given as the last argument has no value: it stays in args and the fallback is returned.
  // Only the first occurrence is taken.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == name) {
      std::string value = args[i + 1];
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
                 args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
      return value;
    }
  }
  return fallback;
}

bool takeFlag(Args& args, const std::string& name) {
  const auto it = std::find(args.begin(), args.end(), name);
  if (it == args.end()) return false;
  args.erase(it);
  return true;
}

int takeDeviceId(Args& args, int fallback) {
  const std::string text = takeOption(args, "--device-id", "");
  if (text.empty()) return fallback;
  try {
    std::size_t used = 0;
    // Hex 0x10 to 0x1F is returned as it is; decimal 17 to 32 drops by one, so 17 gives 0x10.
    // Trailing characters, a value out of range, or stoi throwing all give -1.
    if (text.rfind("0x", 0) == 0 || text.rfind("0X", 0) == 0) {
      const int v = std::stoi(text.substr(2), &used, 16);
      return used == text.size() - 2 && v >= 0x10 && v <= 0x1F ? v : -1;
    }
    const int v = std::stoi(text, &used, 10);
    return used == text.size() && v >= 17 && v <= 32 ? v - 1 : -1;
  } catch (...) {
    return -1;
  }
}

}  // namespace quillon::cli
