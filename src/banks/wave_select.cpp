/*
 * Reads, shows and writes the wave selection of tones, rhythm tones and split keys. A wave is
 * stored as a group byte followed by four-nibble values for group id, left wave and right wave: 13
 * bytes, or 9 without the right wave, and decodeWaveFields and waveFieldBytes convert between
 * these bytes and WaveFields. waveList, waveCount and waveEntry give a group's texts: the internal
 * and sample groups from the IntWaveNames table, the expansion groups from the catalogue's wave
 * lists picked by group id. wavePlace finds where a target's wave sits for the current edit mode,
 * and currentWave and setWave read or write there.
 */
#include "banks/wave_select.h"

#include <algorithm>
#include <cstdio>

#include "banks/bank_catalogue.h"
#include "device/image.h"
#include "params/param_editor.h"
#include "params/param_tables.h"
#include "params/string_tables.h"

namespace quillon {
namespace {

int joinNibbles(std::span<const Byte> b, std::size_t at) {
  // A span too short for four bytes at `at` yields 0 instead of reading past its end.
  if (b.size() < at + 4) return 0;
  return decodeValue(Encoding::kFourNibbles, b.subspan(at, 4));
}

void appendNibbles(std::vector<Byte>& out, int value) {
  const auto n = encodeValue(Encoding::kFourNibbles, value);
  out.insert(out.end(), n.begin(), n.end());
}

std::string numbered(int number, std::string_view name) {
  char digits[16];
  // Four digits with zero padding, then a blank: 7 and "Saw" give "0007 Saw".
  std::snprintf(digits, sizeof digits, "%04d ", number);
  return digits + std::string(name);
}

// An internal wave's name without the number its entry starts with.
std::string_view internalName(int number) {
  const std::string_view entry = stringTables().IntWaveNames.at(number);
  // Skips the first five characters; an entry of five characters or fewer gives an empty name.
  return entry.size() > 5 ? entry.substr(5) : std::string_view();
}

const ExpansionWaves* expansionList(int groupId, const BankCatalogue* catalogue) {
  // Null when there is no catalogue or the group id is outside 0 to kMaxWaveGroupId; the callers
  // then give an empty list, a count of 0 or empty text.
  if (catalogue == nullptr || groupId < 0 || groupId > kMaxWaveGroupId) return nullptr;
  return &catalogue->waveLists[static_cast<std::size_t>(groupId)];
}

}  // namespace

WaveFields decodeWaveFields(std::span<const Byte> bytes) {
  WaveFields w;
  // Bytes missing from the span decode as 0, so an empty span gives all fields 0.
  w.group = bytes.empty() ? 0 : bytes[0];
  w.groupId = joinNibbles(bytes, 1);
  w.left = joinNibbles(bytes, 5);
  w.right = joinNibbles(bytes, 9);
  return w;
}

std::vector<Byte> waveFieldBytes(const WaveFields& wave, bool withRight) {
  // The group byte keeps only its low 7 bits.
  std::vector<Byte> out{static_cast<Byte>(wave.group & 0x7F)};
  appendNibbles(out, wave.groupId);
  appendNibbles(out, wave.left);
  // Without the right wave the result is 9 bytes, with it 13: the two lengths setWave accepts.
  if (withRight) appendNibbles(out, wave.right);
  return out;
}

std::vector<std::string> waveList(int group, int groupId, const BankCatalogue* catalogue) {
  std::vector<std::string> list;
  const TextTable& internal = stringTables().IntWaveNames;
  switch (group) {
    case wave_group::kInternal:
      // Internal entries are used as stored; the sample group renumbers the same names through
      // numbered() instead.
      for (int n = 0; n <= internal.last(); ++n) list.emplace_back(internal.at(n));
      break;
    case wave_group::kSrJv80:
    case wave_group::kSrx:
      if (const ExpansionWaves* waves = expansionList(groupId, catalogue)) {
        // Lists the smaller of highest + 1 and the name count, so the two can disagree without
        // indexing past the names: highest 99 with 80 names lists 80.
        const int count = std::min(waves->highest + 1, static_cast<int>(waves->names.size()));
        for (int n = 0; n < count; ++n)
          list.push_back(numbered(n, waves->names[static_cast<std::size_t>(n)]));
      }
      break;
    case wave_group::kSample:
      for (int n = 0; n <= internal.last(); ++n) list.push_back(numbered(n, internalName(n)));
      break;
    default:
      break;
  }
  return list;
}

int waveCount(int group, int groupId, const BankCatalogue* catalogue) {
  switch (group) {
    case wave_group::kInternal:
    case wave_group::kSample:
      return stringTables().IntWaveNames.last() + 1;
    case wave_group::kSrJv80:
    case wave_group::kSrx:
      if (const ExpansionWaves* waves = expansionList(groupId, catalogue)) {
        // The same count as waveList, held at 0 or more.
        return std::max(0, std::min(waves->highest + 1, static_cast<int>(waves->names.size())));
      }
      return 0;
    default:
      return 0;
  }
}

std::string waveEntry(int group, int groupId, int number, const BankCatalogue* catalogue) {
  // A negative number gives empty text for every group.
  if (number < 0) return {};
  switch (group) {
    case wave_group::kInternal:
      return std::string(stringTables().IntWaveNames.at(number));
    case wave_group::kSrJv80:
    case wave_group::kSrx:
      if (const ExpansionWaves* waves = expansionList(groupId, catalogue);
          waves != nullptr && number <= waves->highest &&
          number < static_cast<int>(waves->names.size())) {
        return numbered(number, waves->names[static_cast<std::size_t>(number)]);
      }
      return {};
    case wave_group::kSample:
      return number <= stringTables().IntWaveNames.last() ? numbered(number, internalName(number))
                                                          : std::string();
    default:
      return {};
  }
}

WaveTexts waveTexts(const WaveFields& wave, const BankCatalogue* catalogue) {
  WaveTexts t;
  t.group = std::string(listText(TextList::kWaveGroupTexts, wave.group));
  // Group id 0 shows as " OFF".
  t.groupId = wave.groupId == 0 ? std::string(" OFF") : std::to_string(wave.groupId);
  t.left = waveEntry(wave.group, wave.groupId, wave.left, catalogue);
  t.right = waveEntry(wave.group, wave.groupId, wave.right, catalogue);
  return t;
}

std::string shortWaveText(const WaveFields& wave, int side, const BankCatalogue* catalogue) {
  const std::string_view group = listText(TextList::kWaveGroupTexts, wave.group);
  // The first three characters of the group text, a colon, then the entry; side 0 picks the left
  // wave, any other side the right.
  return std::string(group.substr(0, 3)) + ": " +
         waveEntry(wave.group, wave.groupId, side == 0 ? wave.left : wave.right, catalogue);
}

std::optional<WaveRow> waveRowAt(BlockId block, int offset) {
  int base = 0;
  int wave = 0;
  if (block == BlockId::kTone) {
    // A tone block holds one wave, at offset 39.
    base = 39;
  } else if (block == BlockId::kRhythmTone && offset >= 33 && offset <= 148) {
    // A rhythm tone holds four waves 29 bytes apart from 34: offset 92 gives wave (92 - 33) / 29 =
    // 2 and base 34 + 58 = 92, so field 0.
    wave = (offset - 33) / 29;
    base = 34 + 29 * wave;
  } else {
    return std::nullopt;
  }
  // Field starts from the base match decodeWaveFields: group 0, group id 1, left 5, right 9; an
  // offset inside a field is not a row.
  static constexpr int kFieldStart[] = {0, 1, 5, 9};
  for (int f = 0; f < 4; ++f) {
    if (offset == base + kFieldStart[f]) return WaveRow{base, f, wave};
  }
  return std::nullopt;
}

std::optional<WavePlace> wavePlace(ParamEditor& editor, WaveTarget target, int toneOrWave) {
  const EditContext& e = editor.session().edit;
  const Mode mode = e.EditMode;
  switch (target) {
    case WaveTarget::kTone:
      // Tone waves are refused in rhythm mode and need a tone number of 0 to 3.
      if (mode == Mode::kRhythm || toneOrWave < 0 || toneOrWave > 3) return std::nullopt;
      return WavePlace{editor.patchBlock(BlockId::kTone, toneOrWave), 39};
    case WaveTarget::kRhythm:
      if (mode == Mode::kPatch || toneOrWave < 0 || toneOrWave > 3) return std::nullopt;
      // Rhythm waves are in the current rhythm key's tone block, wave toneOrWave at 34 + 29 ×
      // toneOrWave.
      return WavePlace{editor.rhythmBlock(BlockId::kRhythmTone, e.CurRhythmKey),
                       34 + 29 * toneOrWave};
    case WaveTarget::kSplitKey:
      if (mode == Mode::kRhythm) return std::nullopt;
      // The split key ignores toneOrWave and uses the current split key's block at offset 0.
      return WavePlace{editor.patchBlock(BlockId::kSplitKey, e.CurSplitKey), 0};
  }
  return std::nullopt;
}

WaveFields currentWave(ParamEditor& editor, WaveTarget target, int toneOrWave) {
  const auto place = wavePlace(editor, target, toneOrWave);
  if (!place) return {};
  // A split key holds only a sample number, returned as left; the other fields stay at their
  // defaults.
  if (target == WaveTarget::kSplitKey) {
    WaveFields w;
    w.left = editor.valueAt(place->ref, 0);
    return w;
  }
  return decodeWaveFields(
      readBlock(editor.session().images, place->ref, static_cast<std::size_t>(place->offset), 13));
}

void setWave(ParamEditor& editor, WaveTarget target, int toneOrWave, std::span<const Byte> bytes) {
  if (target == WaveTarget::kSplitKey) {
    // The split key takes the first four-nibble value of `bytes` as its sample and is set through
    // editor.change, not by writing bytes.
    if (bytes.size() >= 4) setSplitKeySample(editor, joinNibbles(bytes, 0));
    return;
  }
  // Only whole wave records of 9 or 13 bytes are written; any other length is ignored.
  if (bytes.size() != 9 && bytes.size() != 13) return;
  const auto place = wavePlace(editor, target, toneOrWave);
  if (!place) return;
  editor.writeBytes(place->ref, place->offset, bytes);
  // The buffer is always written, but the module gets the bytes only when not Populating; the
  // views refresh either way.
  if (!editor.session().edit.Populating) editor.sendBytes(place->ref, place->offset, bytes);
  editor.session().views().blockArrived(place->ref, Refresh::kWave);
}

void setSplitKeySample(ParamEditor& editor, int sample) {
  const auto place = wavePlace(editor, WaveTarget::kSplitKey, 0);
  if (!place) return;
  editor.change(place->ref, 0, sample);
  editor.session().views().blockArrived(place->ref, Refresh::kWave);
}

}  // namespace quillon
