/*
 * Turns a stored parameter value into display text by a DisplayRule. Arithmetic rules print a
 * shifted or scaled number, list rules look the value up through listText, and a few rules swap
 * one value for a fixed word. Rules whose text comes from elsewhere give an empty string.
 */
#include "params/value_text.h"

namespace quillon {
namespace {

std::string number(int v) {
  return std::to_string(v);
}

std::string entry(TextList list, int v) {
  return std::string(listText(list, v));
}

}  // namespace

std::string valueText(DisplayRule rule, int v) {
  switch (rule.display) {
    case Display::kNone:
    case Display::kPicture:
    case Display::kName:
    case Display::kSound:
      return {};
    case Display::kNumber:
      return number(v);
    case Display::kPlusOne:
      return number(v + 1);
    case Display::kCentre64:
      return number(v - 64);
    case Display::kNegated:
      return number(-v);
    case Display::kKeyfollow:
      // 44 reads -200, 64 reads 0 and 84 reads 200.
      return number(10 * v - 640);
    case Display::kPitchDepth:
      // The three steps meet without a gap: 9 reads 9, 10 reads 10, 19 reads 100, 20 reads 200 and
      // 30 reads 1200.
      if (v < 10) return number(v);
      if (v < 20) return number(10 * v - 90);
      return number(100 * v - 1800);
    case Display::kPan:
      return entry(TextList::kPanTexts, v);
    case Display::kNote:
      // NoteNames starts at 1, so v + 1 reaches entries[v]: note 60 reads "C4".
      return entry(TextList::kNoteNames, v + 1);
    case Display::kSync:
      // 150 and above fall outside SyncTexts and give empty text.
      return v < 128 ? number(v) : entry(TextList::kSyncTexts, v);
    case Display::kFix:
      return v == 0 ? "FIX" : number(v);
    case Display::kLfoOffset:
      // 0 reads -100, 2 reads 0 and 4 reads 100.
      return v >= 0 && v <= 4 ? number(50 * v - 100) : std::string();
    case Display::kList:
      return entry(rule.list, v);
    case Display::kListPlusOne:
      return entry(rule.list, v + 1);
    case Display::kOffOrNumber:
      return v == 0 ? "OFF" : number(v);
    case Display::kMonoPoly:
      return v == 0 ? "MONO" : "POLY";
    case Display::kPartMonoPoly:
      return v == 0 ? "POLY" : v == 1 ? "MON" : v == 2 ? "PTCH" : std::string();
    case Display::kSwitchOrPatch:
      // Negative values go to the list and come back empty.
      return v == 2  ? std::string("PTCH")
             : v < 2 ? entry(TextList::kSwitchTexts, v)
                     : std::string();
    case Display::kBendOrPatch:
      return v == 25 ? "PTCH" : number(v);
    case Display::kPortaTimeOrPatch:
      return v == 128 ? "PTCH" : number(v);
    case Display::kMute:
      return v == 0 ? "OFF" : "MUTE";
    case Display::kOutputOrPatch:
      // Because 13 gives "PTCH", OutputTexts' "TONE" never shows here. Values above 13 become -1,
      // which has no entry, so they give empty text.
      return v == 13 ? std::string("PTCH") : entry(TextList::kOutputTexts, v < 13 ? v : -1);
    case Display::kMfxSelect:
      return "MFX" + number(v + 1);
    case Display::kOnIfOne:
      return v == 1 ? "ON" : "OFF";
    case Display::kUpperVelocity:
      return v == 127 ? "UPR" : number(v);
    case Display::kLowerVelocity:
      return v == 1 ? "LWR" : number(v);
    case Display::kRandomOrSwitch:
      // Because 2 gives "RND", SwitchTexts' "REV" never shows here, and 3 and above give empty
      // text.
      return v == 2 ? std::string("RND") : entry(TextList::kSwitchTexts, v);
    case Display::kMfxChannel:
      // 0 to 15 read channels 1 to 16.
      return v > 15 ? "OFF" : number(v + 1);
    case Display::kVoiceReserve:
      return v == 64 ? "FULL" : number(v);
    case Display::kSource:
      return v == 0 ? " PERFORM" : " PART " + number(v);
    case Display::kCurveOrBlank:
      return v == 0 ? "_" : number(v);
  }
  return {};
}

}  // namespace quillon
