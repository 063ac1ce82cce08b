/*
 * Implements the mixer's three faces (tone, rhythm, part), each holding its row list, its selected
 * row, its strips and a group slider. Row lists come from the patch parameter table for tones, a
 * fixed list for rhythm waves, and the part name and range functions for parts. Selecting a row
 * first sets every strip's range and marks, then shows each tone, wave or part value through the
 * editor, clamped to that range. Strip moves go to the editor's set operations only while
 * MixerDrag is on, which pressGroup sets and releaseGroup clears; a group press must come before
 * MoveGroup.
 */
#include "params/mixer.h"

#include <algorithm>

#include "params/envelope_geometry.h"
#include "params/param_editor.h"

namespace quillon {
namespace {

// Names and ranges of a block's rows, as the parameter tables have them.
MixRowLookup tableLookup(Layout layout, BlockId block) {
  // The table is looked up on every call. A negative offset, or one where no row starts, gives
  // nothing, and build then uses an unnamed 0-127 row.
  return [layout, block](int offset) -> std::optional<MixRowInfo> {
    const ParamTable* t = paramTable(layout, block);
    const ParamRow* row =
        t != nullptr && offset >= 0 ? t->rowStarting(static_cast<std::size_t>(offset)) : nullptr;
    if (row == nullptr) return std::nullopt;
    return MixRowInfo{row->name, row->min, row->max};
  };
}

}  // namespace

Mixer::Face& Mixer::face(MixerFace f) {
  // Any face that is not tone or rhythm resolves to the part face.
  return f == MixerFace::kTone ? tone_ : f == MixerFace::kRhythm ? rhythm_ : part_;
}

const Mixer::Face& Mixer::face(MixerFace f) const {
  return f == MixerFace::kTone ? tone_ : f == MixerFace::kRhythm ? rhythm_ : part_;
}

void Mixer::buildToneRows() {
  tone_.rows = buildToneMixRows(tableLookup(Layout::kPatch, BlockId::kTone));
}

void Mixer::buildRhythmRows() {
  const auto rows = RhythmMixRows();
  rhythm_.rows.assign(rows.begin(), rows.end());
}

void Mixer::buildPartRows() {
  part_.rows = buildPartMixRows([](int offset) -> std::optional<MixRowInfo> {
    return MixRowInfo{PartParName(offset), PartParMin(offset), PartParMax(offset)};
  });
}

const std::vector<MixRow>& Mixer::rows(MixerFace f) const {
  return face(f).rows;
}

std::optional<int> Mixer::selectedRow(MixerFace f) const {
  return face(f).selected;
}

std::optional<int> Mixer::selectedOffset(MixerFace f) const {
  const Face& x = face(f);
  if (!x.selected) return std::nullopt;
  // Only select sets this index, and only after checking it against rows, so it always indexes an
  // existing row.
  return x.rows[static_cast<std::size_t>(*x.selected)].offset;
}

const std::vector<MixerStrip>& Mixer::strips(MixerFace f) const {
  return face(f).strips;
}

const MixerStrip& Mixer::groupSlider(MixerFace f) const {
  return face(f).group;
}

// Selects a row and gives the face's strips and group slider its range and marks.
void Mixer::select(MixerFace f, int row) {
  Face& x = face(f);
  // The selection is cleared first, so an out-of-range row leaves none; the strips then keep the
  // ranges of the earlier selection.
  x.selected.reset();
  if (row < 0 || row >= static_cast<int>(x.rows.size())) return;
  x.selected = row;
  const MixRow& r = x.rows[static_cast<std::size_t>(row)];
  const int parts = editor_.session().partCount();
  // Only part strips can be disabled, from partCount on: with 16 parts, strips 0-15 are enabled
  // and 16-31 are not.
  for (std::size_t i = 0; i < x.strips.size(); ++i) {
    x.strips[i] = {r.lowest, r.highest, r.marks,
                   f != MixerFace::kPart || static_cast<int>(i) < parts};
  }
  x.group = {r.lowest, r.highest, r.marks, true};
}

void Mixer::SelectToneRow(int row) {
  select(MixerFace::kTone, row);
  const auto offset = selectedOffset(MixerFace::kTone);
  if (!offset) return;
  const MixerStrip& s = tone_.group;
  // Each stored value is clamped to the row's range before it is shown, so a stored 200 on a 0-127
  // row shows as 127.
  for (int t = 0; t < 4; ++t) {
    const BlockRef ref = editor_.patchBlock(BlockId::kTone, t);
    editor_.showParam(ref, *offset, std::clamp(editor_.valueAt(ref, *offset), s.lowest, s.highest));
  }
}

void Mixer::SelectRhythmRow(int row) {
  select(MixerFace::kRhythm, row);
  const auto offset = selectedOffset(MixerFace::kRhythm);
  if (!offset) return;
  const MixerStrip& s = rhythm_.group;
  const BlockRef ref =
      editor_.rhythmBlock(BlockId::kRhythmTone, editor_.session().edit.CurRhythmKey);
  for (int w = 0; w < 4; ++w) {
    // Each wave's copy of the row is 29 bytes past the previous one in the same rhythm-tone block.
    const int at = rhythmWaveOffset(*offset, w);
    editor_.showParam(ref, at, std::clamp(editor_.valueAt(ref, at), s.lowest, s.highest));
  }
}

void Mixer::SelectPartRow(int row) {
  // Unlike the other faces, the part face does nothing until its rows have been built.
  if (!PartMixReady()) return;
  select(MixerFace::kPart, row);
  const auto offset = selectedOffset(MixerFace::kPart);
  if (!offset) return;
  const MixerStrip& s = part_.group;
  for (int p = 0; p < kPartStrips; ++p) {
    const BlockRef ref = ParamEditor::perfBlock(BlockId::kPart, p);
    editor_.showParam(ref, *offset, std::clamp(editor_.valueAt(ref, *offset), s.lowest, s.highest));
  }
}

void Mixer::stripChanged(MixerFace f, int strip, int value) {
  Session& session = editor_.session();
  // The selection path shows values without setting MixerDrag, so those values stop here and are
  // never written back.
  if (!session.edit.MixerDrag) return;
  const auto offset = selectedOffset(f);
  if (!offset || strip < 0 || strip >= static_cast<int>(face(f).strips.size())) return;
  switch (f) {
    case MixerFace::kTone: {
      editor_.SetTonePar(strip, *offset, value);
      // The envelope point store follows the tone being edited through the set operation;
      // its pictures are drawn again.
      const auto envelope = envelopeValueAt(false, *offset);
      // Only the envelope of the tone being edited is drawn again; moving any other tone's strip
      // redraws nothing.
      if (envelope && strip == session.edit.CurTone) {
        session.views().windowAction(action::Envelope{static_cast<int>(envelope->kind)});
      }
      break;
    }
    case MixerFace::kRhythm:
      editor_.SetRhyWavePar(session.edit.CurRhythmKey, rhythmWaveOffset(*offset, strip), value);
      break;
    case MixerFace::kPart:
      // Disabled strips are parts the module lacks, so their values are never set or sent.
      if (session.edit.Populating || !part_.strips[static_cast<std::size_t>(strip)].enabled) return;
      editor_.SetPartPar(strip, *offset, value);
      break;
  }
}

std::optional<Mixer::Four> Mixer::pressGroup(MixerFace f, const Four& strips, int groupValue,
                                             bool rightButton) {
  if (f == MixerFace::kPart) return std::nullopt;
  editor_.session().edit.MixerDrag = true;
  const MixerStrip& g = face(f).group;
  // The slider is rebuilt on every press with the selected row's range, which move later clamps
  // to.
  group_.emplace(g.lowest, g.highest);
  groupFace_ = f;
  const Four placed = group_->press(strips, groupValue, rightButton);
  // A left press only remembers the strips. A right press sets all four to the slider's value and
  // applies them at once.
  if (rightButton) {
    for (int i = 0; i < 4; ++i) stripChanged(f, i, placed[static_cast<std::size_t>(i)]);
  }
  return placed;
}

std::optional<Mixer::Four> Mixer::MoveGroup(MixerFace f, int groupValue) {
  // Without a press on this same face, nothing moves.
  if (!group_ || f != groupFace_ || editor_.session().edit.Populating) return std::nullopt;
  const Four moved = group_->move(groupValue);
  for (int i = 0; i < 4; ++i) stripChanged(f, i, moved[static_cast<std::size_t>(i)]);
  return moved;
}

void Mixer::releaseGroup() {
  editor_.session().edit.MixerDrag = false;
  // Forgetting the slider makes any later MoveGroup return nothing until the next press.
  group_.reset();
}

}  // namespace quillon
