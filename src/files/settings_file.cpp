#include "files/settings_file.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "files/text_lines.h"

namespace quillon {
namespace {

constexpr std::string_view kFirstLine = "[Editor]";

struct PortLine {
  std::size_t line;
  // Line numbers in these tables are 1-based, as in the file description.
  std::int16_t Settings::*field;
};
constexpr std::array<PortLine, 3> kPortLines{{
    {4, &Settings::inPort},
    {5, &Settings::outPort},
    {6, &Settings::keyboardPort},
}};

struct FlagLine {
  std::size_t line;
  bool Settings::*field;
};
constexpr std::array<FlagLine, 2> kFlagLines{{
    {7, &Settings::keyboardActivate},
    {8, &Settings::midiChannelThru},
}};

// slotLine gives a slot field's line: for slot 7, field 4 it is 10 + 5 * 7 + 4 = 49, the last slot
// line.
constexpr std::size_t kFirstSlotLine = 10;
constexpr std::array<std::int16_t ExpansionSlotSetting::*, 5> kSlotFields{
    &ExpansionSlotSetting::board,         &ExpansionSlotSetting::patchMsb,
    &ExpansionSlotSetting::patchLsbBase,  &ExpansionSlotSetting::rhythmMsb,
    &ExpansionSlotSetting::rhythmLsbBase,
};

// 1-based lines copied back as text; every other line is rebuilt from the parsed members.
constexpr std::array<std::size_t, 4> kFreeTextLines{2, 3, 9, 50};

std::size_t slotLine(std::size_t slot, std::size_t field) {
  return kFirstSlotLine + kSlotFields.size() * slot + field;
}

std::string freeText(const std::string& text) {
  // Keeps text up to the first CR or LF; without either, find_first_of gives npos and the whole
  // text is kept.
  return text.substr(0, text.find_first_of("\r\n"));
}

bool validWindowName(std::string_view name) {
  // 1 to 32 characters, ASCII letters, digits and '_' only.
  if (name.empty() || name.size() > 32) return false;
  for (char c : name) {
    const bool ok =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

// "NAME=x y [width height [maximised]]": nothing for a line that is not one.
std::optional<WindowPlace> parseWindowPlace(std::string_view line) {
  // The name is everything before the first '=', so "AMAIN=10 20" names "AMAIN".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  WindowPlace place;
  place.name = std::string(line.substr(0, equals));
  if (!validWindowName(place.name)) return std::nullopt;
  std::vector<std::int16_t> numbers;
  std::string_view rest = line.substr(equals + 1);
  // At most five blank-separated tokens are read, and any further ones are ignored; each token is
  // read leniently, so a word counts as a number reading 0.
  while (!rest.empty() && numbers.size() < 5) {
    const std::size_t start = rest.find_first_not_of(" \t");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = rest.find_first_of(" \t");
    numbers.push_back(readSettingNumber(rest.substr(0, end)));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  }
  // A line needs at least x and y to be a place.
  if (numbers.size() < 2) return std::nullopt;
  place.x = numbers[0];
  place.y = numbers[1];
  // The size is kept only when both width and height are positive; otherwise the place stays a
  // tool window's, with size 0 and not maximised.
  if (numbers.size() >= 4 && numbers[2] > 0 && numbers[3] > 0) {
    place.width = numbers[2];
    place.height = numbers[3];
    place.maximised = numbers.size() >= 5 && numbers[4] != 0;
  }
  return place;
}

std::string formatWindowPlace(const WindowPlace& w) {
  // Writes the form parseWindowPlace reads, adding the size and the maximised flag only when both
  // dimensions are positive.
  std::string line = w.name + "=" + std::to_string(w.x) + " " + std::to_string(w.y);
  if (w.width > 0 && w.height > 0) {
    line += " " + std::to_string(w.width) + " " + std::to_string(w.height) + " " +
            (w.maximised ? "1" : "0");
  }
  return line;
}

// The places worth keeping: valid names, each once (the first), at most kMaxWindowPlaces.
std::vector<WindowPlace> keptPlaces(const std::vector<WindowPlace>& places) {
  std::vector<WindowPlace> kept;
  for (const WindowPlace& w : places) {
    // The limit counts kept places, so invalid or repeated names do not use up the 64.
    if (kept.size() >= kMaxWindowPlaces) break;
    if (!validWindowName(w.name)) continue;
    const bool seen = std::any_of(kept.begin(), kept.end(),
                                  [&](const WindowPlace& k) { return k.name == w.name; });
    // A place without a full positive size is kept as name and position only, clearing a half-set
    // size or a maximised flag.
    if (!seen) kept.push_back(w.width > 0 && w.height > 0 ? w : WindowPlace{w.name, w.x, w.y});
  }
  return kept;
}

}  // namespace

// Reads a number no wider than 16 bits. kLimit is 32768, so "-32768" is still accepted, while
// "+32768" builds 32768 and then fails the range check, reading 0.
std::int16_t readSettingNumber(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
  long value = 0;
  bool digits = false;
  constexpr long kLimit = std::numeric_limits<std::int16_t>::max() + 1L;
  for (; i < line.size() && line[i] >= '0' && line[i] <= '9'; ++i) {
    digits = true;
    value = value * 10 + (line[i] - '0');
    // For example "99999" stops at its fifth digit, since 99999 > 32768; value never grows past
    // about ten times kLimit.
    if (value > kLimit) return 0;  // beyond any 16-bit value: stop before it can overflow
  }
  if (!digits) return 0;
  if (negative) value = -value;
  if (value < std::numeric_limits<std::int16_t>::min() ||
      value > std::numeric_limits<std::int16_t>::max()) {
    return 0;
  }
  return static_cast<std::int16_t>(value);
}

Settings parseSettings(std::span<const Byte> text) {
  Settings s;
  // Lines beyond 50 + 1 + 64 = 115 are never looked at.
  std::vector<std::string> read = splitLines(text, kSettingsLines + 1 + kMaxWindowPlaces);
  if (read.size() > kSettingsLines && read[kSettingsLines] == kWindowsSection) {
    std::vector<WindowPlace> places;
    for (std::size_t i = kSettingsLines + 1; i < read.size(); ++i) {
      if (auto place = parseWindowPlace(read[i])) places.push_back(std::move(*place));
    }
    s.windows = keptPlaces(places);
  }
  // Window lines are dropped before storing text; lines the file lacks stay empty and so read as
  // 0.
  read.resize(std::min(read.size(), kSettingsLines));
  for (std::size_t i = 0; i < read.size(); ++i) s.lines[i] = std::move(read[i]);
  for (const PortLine& p : kPortLines) s.*p.field = readSettingNumber(s.line(p.line));
  // Any nonzero number ticks the box, so "2" and "-1" both read true.
  for (const FlagLine& f : kFlagLines) s.*f.field = readSettingNumber(s.line(f.line)) != 0;
  for (std::size_t slot = 0; slot < kExpansionSlots; ++slot) {
    for (std::size_t f = 0; f < kSlotFields.size(); ++f) {
      s.slots[slot].*kSlotFields[f] = readSettingNumber(s.line(slotLine(slot, f)));
    }
  }
  return s;
}

std::vector<Byte> formatSettings(const Settings& s) {
  std::array<std::string, kSettingsLines> out;
  out[0] = kFirstLine;
  // Line n goes to out[n - 1]; free text is cut at line breaks so it cannot add lines.
  for (std::size_t line : kFreeTextLines) out[line - 1] = freeText(s.line(line));
  for (const PortLine& p : kPortLines) out[p.line - 1] = std::to_string(s.*p.field);
  for (const FlagLine& f : kFlagLines) out[f.line - 1] = (s.*f.field) ? "1" : "0";
  for (std::size_t slot = 0; slot < kExpansionSlots; ++slot) {
    for (std::size_t f = 0; f < kSlotFields.size(); ++f) {
      out[slotLine(slot, f) - 1] = std::to_string(s.slots[slot].*kSlotFields[f]);
    }
  }
  std::vector<std::string> lines(out.begin(), out.end());
  const auto places = keptPlaces(s.windows);
  // The section is written only when some place survives keptPlaces.
  if (!places.empty()) {
    lines.emplace_back(kWindowsSection);
    for (const WindowPlace& w : places) lines.push_back(formatWindowPlace(w));
  }
  return joinLines(lines);
}

// `recreated` is true whenever the first read fails, even if the write or the second read fails
// too; the defaults are used then.
SettingsRead readSettings(const std::filesystem::path& dataDir) {
  const std::string path = (dataDir / kSettingsFile).string();
  ReadResult read = readWholeFile(path, kSettingsFileLimit);
  // Bytes are present only when the file was read within the 1 MiB limit.
  if (read.bytes) return {parseSettings(*read.bytes), false};
  // Missing or unreadable: write the defaults and read the new file once more.
  SettingsRead out{Settings{}, true};
  if (writeSettings(dataDir, out.settings).ok) {
    read = readWholeFile(path, kSettingsFileLimit);
    if (read.bytes) out.settings = parseSettings(*read.bytes);
  }
  return out;
}

WriteResult writeSettings(const std::filesystem::path& dataDir, const Settings& settings) {
  return writeFileAtomic((dataDir / kSettingsFile).string(), formatSettings(settings));
}

}  // namespace quillon
