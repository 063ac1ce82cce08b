// Wave selection: which waveform a patch tone, a rhythm tone's wave or a split key plays. A
// tone's choice is 13 bytes (group type, the group id and the left and right wave numbers as
// four nibbles each); a split key's is its sample number as four nibbles. This is the logic of
// the wave select window: the lists it offers, the texts of a choice, and the one write that
// stores a choice in the image and sends it to the module.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/layout.h"

namespace quillon {

class BankCatalogue;
class ParamEditor;

// The four wave groups.
namespace wave_group {
inline constexpr int kInternal = 0;  // "INT-WAVE"
inline constexpr int kSrJv80 = 1;    // "SRJV80-EXP"
inline constexpr int kSrx = 2;       // "SRX-EXP"
inline constexpr int kSample = 3;    // "SAMPLE"
}  // namespace wave_group

// The highest group id the window offers; for the expansion groups it is the slot (0-7).
inline constexpr int kMaxWaveGroupId = 7;

struct WaveFields {
  int group = 0;
  int groupId = 0;
  int left = 0;
  int right = 0;
  friend bool operator==(const WaveFields&, const WaveFields&) = default;
};
// The 13 bytes of a tone's wave (fewer read as 0).
WaveFields decodeWaveFields(std::span<const Byte> bytes);
// Group type, group id and left wave (9 bytes), and with `withRight` the right wave (13).
std::vector<Byte> waveFieldBytes(const WaveFields& wave, bool withRight);

// The entries of a group's list, position = wave number: the internal waves by name
// ("0001 StGrand pA L"), the expansion lists of the slot the group id names and the sample
// list as "number name" counted from 0. A group id above 7 or a slot without a list gives an
// empty list. The sample list is the module's wave memory in its internal order.
std::vector<std::string> waveList(int group, int groupId, const BankCatalogue* catalogue);
// The number of entries of that list.
int waveCount(int group, int groupId, const BankCatalogue* catalogue);
// One entry of that list; empty when the number is beyond it.
std::string waveEntry(int group, int groupId, int number, const BankCatalogue* catalogue);

// What a tone's wave display shows: the group's name, the group id (" OFF" for 0), the left
// and the right wave's entries.
struct WaveTexts {
  std::string group;
  std::string groupId;
  std::string left;
  std::string right;
};
WaveTexts waveTexts(const WaveFields& wave, const BankCatalogue* catalogue);
// The patch navigator's short form of a side (0 left, 1 right): the group's first three
// letters, ": " and the wave's entry ("INT: 0001 StGrand pA L").
std::string shortWaveText(const WaveFields& wave, int side, const BankCatalogue* catalogue);

// The wave a wave label of the parameter tables shows: where its 13 bytes start in the block
// (tone offset 39; rhythm tone offset 34 + 29 w), which field it shows (0 the group type, 1 the
// group id, 2 the left wave, 3 the right wave) and the rhythm wave w. Nothing for an offset
// that is no wave field's first byte.
struct WaveRow {
  int base = 0;
  int field = 0;
  int wave = 0;
  int side() const { return field == 3 ? 1 : 0; }
};
std::optional<WaveRow> waveRowAt(BlockId block, int offset);

// What the window chooses for: a patch tone ("T"), a rhythm tone's wave ("R"), a split key's
// sample ("S").
enum class WaveTarget : char { kTone = 'T', kRhythm = 'R', kSplitKey = 'S' };

// The block being edited (the part's item in performance mode, the temporary item otherwise)
// and the offset of the choice in it: tone t at offset 39, rhythm tone of CurRhythmKey wave w
// at 34 + 29 w, split key CurSplitKey at 0. Nothing for a target the edit mode has no item
// for (a rhythm tone in patch mode, a patch tone in rhythm mode).
struct WavePlace {
  BlockRef ref;
  int offset = 0;
};
std::optional<WavePlace> wavePlace(ParamEditor& editor, WaveTarget target, int toneOrWave);

// The choice as the image holds it now.
WaveFields currentWave(ParamEditor& editor, WaveTarget target, int toneOrWave);

// Stores a choice and sends it: a tone's 9 or 13 bytes as one DT1 at its offset, a split key's
// sample through its set operation; nothing is sent while Populating. The windows showing the
// wave are told (Refresh::kWave).
void setWave(ParamEditor& editor, WaveTarget target, int toneOrWave, std::span<const Byte> bytes);
void setSplitKeySample(ParamEditor& editor, int sample);

}  // namespace quillon
