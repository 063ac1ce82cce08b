/*
 * Converts between text bytes and lines: splitLines scans from one line feed to the next, and
 * joinLines ends each line with CR LF, which splitLines strips again.
 */
#include "files/text_lines.h"

#include <algorithm>

namespace quillon {

std::vector<std::string> splitLines(std::span<const Byte> text, std::size_t maxLines) {
  std::vector<std::string> lines;
  auto at = text.begin();
  while (at != text.end() && lines.size() < maxLines) {
    const auto lf = std::find(at, text.end(), Byte{'\n'});
    auto end = lf;
    // end != at keeps an empty line from looking before its own start.
    if (lf != text.end() && end != at && *(end - 1) == '\r') --end;
    lines.emplace_back(at, end);
    at = lf == text.end() ? lf : lf + 1;
  }
  return lines;
}

std::vector<Byte> joinLines(std::span<const std::string> lines) {
  std::vector<Byte> text;
  for (const std::string& line : lines) {
    text.insert(text.end(), line.begin(), line.end());
    text.push_back('\r');
    text.push_back('\n');
  }
  return text;
}

}  // namespace quillon
