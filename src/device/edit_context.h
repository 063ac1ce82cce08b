// The operation codes and the edit context: what the running operation is and what the
// editor windows are showing. Shared by the session and the notifications to the windows.
#pragma once

#include <array>
#include <cstdint>

namespace quillon {

// What the running operation is: the module's answers are handled as it says. The numbers
// are the operation codes of the operation window and the chains.
enum class TransferCode : std::int16_t {
  kNone = 0,
  kItem = 1,          // one item, or one part of a performance
  kSystem = 2,        // setup, system common, system EQ
  kBulk = 3,          // user banks or all performance data
  kPatchLabels = 11,  // temporary patch, effect labels refreshed
  kPatchToReverb = 12,
  kPerformanceEffects = 21,
  kEffectChorus = 51,
  kEffectReverb = 52,
  kEffectMfx = 60,
  kCopyBlock = 77,
  kCopyItem = 88,
  kLibrarian = 89,
  kNameScan = 100,
  kRhythmKeyNames = 101,
  kRhythmToReverb = 102,
  kVerify = 120,  // written blocks read back and compared
  kCardNames = 151,
  kWriteUser = 999,
};
namespace transfer {
using enum TransferCode;
}  // namespace transfer
// The operation's number, as the operation codes are written. What an operation does is its
// row of the policy table (device/transfer_policy.h), never its number or its order.
constexpr int codeNumber(TransferCode c) {
  return static_cast<int>(c);
}

enum class Mode : std::int16_t { kPerformance = 1, kPatch = 2, kRhythm = 3 };

// The parts of the edit context that choose which repeat of a block a window shows: CurTone,
// CurSplitKey, CurRhythmKey, CurPart and the current rhythm wave.
enum class Selector : std::uint8_t { kTone, kSplitKey, kRhythmKey, kPart, kWave };

// What the editor windows are showing; set by the view switch and the editor windows.
struct EditContext {
  Mode EditMode = Mode::kPatch;
  int CurPart = 0;       // 0-31
  int CurTone = 0;       // 0-3
  int CurRhythmKey = 0;  // 0-87 (notes 21-108)
  int CurSplitKey = 0;   // 0-87
  int CurWave = 0;       // 0-3: the wave of the current rhythm key the wave selector sets
  // What the wave selector chooses for: 'T' a patch tone's wave, 'R' a rhythm tone's wave,
  // 'S' a split key's sample; and the side, 0 left or 1 right.
  char WavSelType = 'T';
  int WavSelLR = 0;
  bool Populating = false;
  // Performance mode: which effect blocks the effect windows edit. CurMfxSlot is the MFX (0-2,
  // A to C) the MFX window edits; a source is 0 for the performance's own block and n for the
  // block of part n's patch or rhythm set, as the performance window showed it last.
  int CurMfxSlot = 0;
  std::array<int, 3> MfxSource{};
  int ChorusSource = 0;
  int ReverbSource = 0;
  // Set while the user holds a mixer strip or group slider: values the set operations report
  // then leave every mixer slider where it is, so the one under the mouse is never pulled away.
  bool MixerDrag = false;
};

}  // namespace quillon
