// How a stored value reads: the module keeps every parameter as a small unsigned number and
// the editor shows it the way the module's own display does, signed around a centre, as a
// note name, as an entry of a list, or with a few special words.
#pragma once

#include <cstdint>
#include <string>

#include "params/string_tables.h"

namespace quillon {

enum class Display : std::uint8_t {
  kNone,              // no text: second bytes, wave fields (shown by the wave selection)
  kNumber,            // v
  kPlusOne,           // v + 1
  kCentre64,          // v - 64
  kNegated,           // -v
  kKeyfollow,         // 10 v - 640: 44-84 read -200 to 200
  kPitchDepth,        // v for 0-9, 10 v - 90 for 10-19, 100 v - 1800 for 20-30
  kPan,               // PanTexts
  kNote,              // NoteNames: note v is item v + 1
  kSync,              // v for 0-127, SyncTexts for 128-149
  kFix,               // "FIX" for 0, else v
  kLfoOffset,         // 0-4 read -100, -50, 0, 50, 100
  kList,              // the row's list
  kListPlusOne,       // the row's list at v + 1 (the tone mix table's booster)
  kPicture,           // no text: an on/off picture chosen by v
  kOffOrNumber,       // "OFF" for 0, else v
  kMonoPoly,          // "MONO" for 0, "POLY" for any other value
  kPartMonoPoly,      // "POLY", "MON", "PTCH"
  kSwitchOrPatch,     // SwitchTexts for 0 and 1, "PTCH" for 2
  kBendOrPatch,       // v for 0-24, "PTCH" for 25
  kPortaTimeOrPatch,  // "PTCH" for 128, else v
  kMute,              // "OFF" for 0, else "MUTE"
  kOutputOrPatch,     // OutputTexts for 0-12, "PTCH" for 13
  kMfxSelect,         // "MFX1" to "MFX3"
  kOnIfOne,           // "ON" for 1, else "OFF"
  kUpperVelocity,     // "UPR" for 127, else v
  kLowerVelocity,     // "LWR" for 1, else v
  kRandomOrSwitch,    // "RND" for 2, else SwitchTexts
  kMfxChannel,        // "OFF" above 15, else v + 1
  kVoiceReserve,      // "FULL" for 64, else v
  kSource,            // " PERFORM" for 0, else " PART " and v
  kCurveOrBlank,      // "_" for 0, else v
  kName,              // the item's name (12 characters)
  kSound,             // a part's sound (bank select and program): its bank text
};

struct DisplayRule {
  Display display = Display::kNumber;
  TextList list = TextList::kNone;
};

// The text of a stored value by a rule; empty where the rule gives none (a value without a
// list entry, a picture, no text). Names and sounds are shown by their set operations.
std::string valueText(DisplayRule rule, int value);

}  // namespace quillon
