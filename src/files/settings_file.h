// The settings file quillon.ini in the per-user data folder: 50 text lines, each ended by a
// carriage return and line feed.
//
//   1       "[Editor]"
//   2, 3    free text, written back exactly as read
//   4-6     the module input, output and keyboard port indices (-1 = none)
//   7, 8    the keyboard "Activate" and "Midi Channel Thru" check boxes, 0 or 1
//   9       free text
//   10-49   eight expansion slots of five numbers (slot s: lines 10 + 5s to 14 + 5s)
//   50      free text
//   51-     optional: "[Windows]" and one line a window, where it was when the program last
//           closed ("AMAIN=x y width height maximised", a tool window "F_ComOut=x y"). A reader
//           of the 50 lines never looks at them; a file without them has no places.
//
// The reader never fails on content: a missing line reads as 0 or empty text, and a number is
// read leniently (see readSettingNumber). A missing or unreadable file is recreated with the
// defaults and read again, silently.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/layout.h"
#include "files/file_io.h"

namespace quillon {

inline constexpr std::string_view kSettingsFile = "quillon.ini";
inline constexpr std::size_t kSettingsLines = 50;
inline constexpr std::size_t kExpansionSlots = 8;

// One expansion slot's numbers, in file order. Their meaning and ranges belong to the bank
// catalogue, which must check them: the file may hold anything from -32768 to 32767.
struct ExpansionSlotSetting {
  std::int16_t board = 0;          // 0 none, 1-5 "SRX -1" to "SRX -5"
  std::int16_t patchMsb = 0;       // patch bank-select MSB (93)
  std::int16_t patchLsbBase = 0;   // board - 1, or 0
  std::int16_t rhythmMsb = 0;      // rhythm bank-select MSB (92)
  std::int16_t rhythmLsbBase = 0;  // board - 1, or 0
  friend bool operator==(const ExpansionSlotSetting&, const ExpansionSlotSetting&) = default;
};

// Where a window stood: the main window's geometry (its normal, not maximised, geometry and
// whether it was maximised), or a tool window's position (width and height 0).
struct WindowPlace {
  std::string name;  // the window's name: letters, digits and '_', at most 32
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t width = 0;
  std::int16_t height = 0;
  bool maximised = false;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};
inline constexpr std::string_view kWindowsSection = "[Windows]";
inline constexpr std::size_t kMaxWindowPlaces = 64;

struct Settings {
  // Every line as read, line 1 at index 0 (a line the file lacks is empty). Lines 2, 3, 9 and
  // 50 are written back from here; lines 7 and 8 are also here for the MIDI setup window.
  std::array<std::string, kSettingsLines> lines;
  std::int16_t inPort = 0;        // line 4
  std::int16_t outPort = 0;       // line 5
  std::int16_t keyboardPort = 0;  // line 6
  bool keyboardActivate = false;  // line 7: any number but 0 ticks the box
  bool midiChannelThru = false;   // line 8: likewise
  std::array<ExpansionSlotSetting, kExpansionSlots> slots{};
  // Lines 51 on: the windows' places (at most kMaxWindowPlaces, names unique).
  std::vector<WindowPlace> windows;

  // The free text of a line, 1-based (2, 3, 9 or 50).
  const std::string& line(std::size_t number) const { return lines[number - 1]; }
};

// A line's numeric value: blanks (spaces, tabs) before it are skipped, then an optional sign
// and decimal digits are read and anything after them is ignored, so "  12 " and "12abc" read
// 12, like the lenient reading the file has always had. A line without digits, or with a value
// outside -32768..32767, reads 0.
std::int16_t readSettingNumber(std::string_view line);

// Reads the settings from the bytes of a settings file. Never fails: any bytes give settings.
Settings parseSettings(std::span<const Byte> text);
// The 50 lines of a settings file, then the windows' places when there are any. A free-text
// line is cut at a line feed or carriage return it may have been given, so the file always has
// its 50 lines.
std::vector<Byte> formatSettings(const Settings& settings);

inline constexpr std::size_t kSettingsFileLimit = 1u << 20;  // a longer file is unreadable

struct SettingsRead {
  Settings settings;
  bool recreated = false;  // the file was missing or unreadable and was written anew
};
// Reads quillon.ini from the data folder; a missing or unreadable file is written with the
// defaults (all numbers 0, all free text empty) and read once more. If even that fails, the
// defaults are used.
SettingsRead readSettings(const std::filesystem::path& dataDir);
// Writes quillon.ini (temporary file + rename); a failed write leaves the old file.
[[nodiscard]] WriteResult writeSettings(const std::filesystem::path& dataDir,
                                        const Settings& settings);

}  // namespace quillon
