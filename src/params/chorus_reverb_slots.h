// The chorus and reverb windows' parameter rows. A row is addressed by its window slot, and
// the type decides which block parameter the slot edits, its label, range and text. The
// layouts of the two windows per type (ChorusTypeSet, ReverbSet) are here as data too.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/layout.h"
#include "params/effect_text.h"

namespace quillon {

inline constexpr int kChorusSlots = 8;
inline constexpr int kReverbSlots = 10;

// The type, character and output-select names are the string tables' ChorusTypeTexts,
// ReverbTypeTexts, ReverbCharTexts and ChorusSelectTexts.

// One parameter row of the chorus or reverb window under one type.
struct EffectSlot {
  int slot = 0;
  std::string_view label;  // empty for the reverb character list (slot 0 of "REVERB")
  int param = 0;  // the block parameter p the slot edits (chorusParamOffset / reverbParamOffset)
  int max = 0;    // highest stored value; the lowest is always 0
  EffectDisplay rule;
  int defaultValue = 0;  // chorus: what a type change sends
  int marks = 0;         // scale marks of the slider
};

// The rows of a chorus type (0-2) or reverb type (0-4) in slot order; empty for "OFF" and
// any other value.
std::span<const EffectSlot> chorusSlots(int type);
std::span<const EffectSlot> reverbSlots(int type);
const EffectSlot* chorusSlot(int type, int slot);
const EffectSlot* reverbSlot(int type, int slot);

// The slot that shows chorus parameter p under a type, as the display of received bytes
// finds it: for "CHORUS" p4 -> 5, p5 -> 6, p6 -> 4, other p -> p; for "DELAY" the slot whose
// row edits p. Nothing for type 0, other types and p 8 and above.
std::optional<int> chorusSlotOfParam(int type, int p);

// The text of a chorus or reverb slot's value; empty for a slot the type lacks.
std::string chorusSlotText(int type, int slot, int v);
std::string reverbSlotText(int type, int slot, int v);

// The 48 bytes a chorus type change sends at offset 4: the type's twelve parameters in the
// four-byte encoding, the defaults of its rows and 0 for the rest.
std::array<Byte, 48> chorusTypeDefaults(int type);

// A parameter row of a window as its layout shows it.
struct SlotLayout {
  bool visible = false;
  std::string_view label;
  int min = 0;
  int max = 0;
  int marks = 0;
};
// The chorus window laid out for type t (ChorusTypeSet).
std::array<SlotLayout, kChorusSlots> ChorusTypeSet(int t);
// The reverb window laid out for type t with character c (ReverbSet).
struct ReverbLayout {
  std::array<SlotLayout, kReverbSlots> rows{};
  bool characterList = false;  // shown for "REVERB" only
  int character = 0;           // the entry it selects
};
ReverbLayout ReverbSet(int t, int c);

}  // namespace quillon
