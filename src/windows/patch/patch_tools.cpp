/*
 * Builds the patch tool windows from declarative specs. patchToolSpec maps a window identity to a
 * WindowSpec listing ranges of rows from the common, tone, TMT or split-key blocks, grouped and
 * titled. makePatchToolWindow turns a spec into a window: EnvelopeWindow for the three envelope
 * identities, SplitKeyWindow for G_Split and a plain EditorWindow otherwise. Two helpers supply
 * the shared defaults, so each case only lists its groups. SplitKeyWindow adds a heading line with
 * the key number and sample name, widens the sample slider to the wave list and refreshes both
 * after each fill.
 */
#include "windows/patch/patch_tools.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

#include "banks/wave_select.h"
#include "params/param_editor.h"
#include "params/string_tables.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_window.h"
#include "windows/framework/look.h"

namespace quillon {
namespace {

using A = Arrange;
using W = WindowId;
constexpr BlockId kCommon = BlockId::kCommon;
constexpr BlockId kTone = BlockId::kTone;
constexpr BlockId kTmt = BlockId::kTmt;

// Every tone window gets tone tabs and the tone caption, and asks for the tone block, so the case
// tables only list their groups.
WindowSpec toneWindow(WindowId id, std::string_view title, std::vector<Group> groups) {
  WindowSpec s;
  s.id = id;
  s.title = title;
  s.caption = CaptionForm::kTone;
  s.toneTabs = true;
  s.asks = kTone;
  s.groups = std::move(groups);
  return s;
}

// Common windows leave toneTabs and asks at their defaults; F_TMT sets asks itself afterwards.
WindowSpec commonWindow(WindowId id, std::string_view title, std::vector<Group> groups) {
  WindowSpec s;
  s.id = id;
  s.title = title;
  s.caption = CaptionForm::kPatch;
  s.groups = std::move(groups);
  return s;
}

}  // namespace

// Any identity not listed falls to the default and gets an empty spec, which makePatchToolWindow
// detects by its id being kNone.
WindowSpec patchToolSpec(WindowId id) {
  switch (id) {
    // Common rows 13-42 spread over ten groups, not in row order: row 14 stands alone in a columns
    // group, and rows 39-42 are split between two groups.
    case W::F_ComOut:
      return commonWindow(id, "Patch Common Output",
                          {
                              {"", kCommon, 13, 13, A::kRows, 0, 0},
                              {"", kCommon, 15, 16, A::kRows, 1, 0},
                              {"Tuning", kCommon, 17, 21, A::kRows, 2, 0},
                              {"Pitch Bend Range", kCommon, 41, 42, A::kRows, 3, 0},
                              {"", kCommon, 22, 24, A::kRows, 0, 1},
                              {"", kCommon, 25, 29, A::kRows, 1, 1},
                              {"", kCommon, 30, 33, A::kRows, 3, 1},
                              {"", kCommon, 14, 14, A::kColumns, 0, 2},
                              {"Modify Offset", kCommon, 34, 38, A::kRows, 2, 2},
                              {"", kCommon, 39, 40, A::kRows, 3, 2},
                          });
    // Four matrix groups of nine consecutive common rows each, 43-51, 52-60, 61-69 and 70-78, with
    // no gaps.
    case W::F_PchMatrix:
      return commonWindow(id, "Patch Matrix Control",
                          {
                              {"Matrix 1", kCommon, 43, 51, A::kRows, 0, 0},
                              {"Matrix 2", kCommon, 52, 60, A::kRows, 0, 1},
                              {"Matrix 3", kCommon, 61, 69, A::kRows, 1, 0},
                              {"Matrix 4", kCommon, 70, 78, A::kRows, 1, 1},
                          });
    // The TMT groups cover rows 0-4 and then 5-40, which is 36 rows, four runs of nine. The "Tone
    // %1" group lists rows 5-13 and carries a repeat with 4 and 9; both zone groups take the whole
    // 5-40 range at once.
    case W::F_TMT: {
      WindowSpec s = commonWindow(
          id, "Tone Mix Table",
          {
              {"", kTmt, 0, 4, A::kRows, 0, 0},
              {"", kCommon, 40, 40, A::kRows, 1, 0, 1, {}, true},
              {"Tone %1", kTmt, 5, 13, A::kRows, 0, 1, 1, {Repeat::Over::kOffsets, 4, 9, 2}},
              {"Keyboard Zones",
               kTmt,
               5,
               40,
               A::kKeyRanges,
               0,
               0,
               1,
               {},
               false,
               Control::kNone,
               Control::kNone,
               4},
              {"Velocity Zones", kTmt, 5, 40, A::kVelocityRanges, 0, 3},
          });
      // commonWindow left asks unset; the TMT block is asked for and is also the block the copy
      // and paste entries act on.
      s.asks = kTmt;
      s.editBlock = kTmt;  // "&Copy TMT" / "&Paste TMT"
      // Replaces the heading of common row 40, the one common row this window shows.
      s.captions = {{kCommon, 40, "TMT Control Sw."}};
      // The structure types show their number only.
      s.behaviour = {{kTmt, 0, 0, Click::nothing(), {}}, {kTmt, 2, 2, Click::nothing(), {}}};
      return s;
    }
    // Rows 0, 1-17 and the wave rows 52-57; rows 12-16 also appear in E_Send, so the same values
    // are shown in two windows.
    case W::E_TonePar:
      return toneWindow(id, "Patch Tone Parameters",
                        {
                            {"", kTone, 0, 0, A::kColumns, 0, 0},
                            {"", kTone, 1, 17, A::kRows, 0, 1},
                            {"Wave", kTone, 52, 57, A::kRows, 1, 1},
                        });
    case W::E_Send:
      return toneWindow(id, "Sends and Receive",
                        {
                            {"Send Levels", kTone, 12, 16, A::kRows, 0, 0},
                            {"Receive Filters", kTone, 18, 22, A::kRows, 0, 1},
                        });
    // Four control groups of four rows, 23-38, and one behaviour entry covers that whole range.
    case W::E_CntSw: {
      WindowSpec s = toneWindow(id, "Control Switches",
                                {
                                    {"Control 1", kTone, 23, 26, A::kRows, 0, 0},
                                    {"Control 2", kTone, 27, 30, A::kRows, 0, 1},
                                    {"Control 3", kTone, 31, 34, A::kRows, 1, 0},
                                    {"Control 4", kTone, 35, 38, A::kRows, 1, 1},
                                });
      // The switches are set with their sliders; their value labels do not react to clicks.
      s.behaviour = {{kTone, 23, 38, Click::nothing(), {}}};
      return s;
    }
    // The title keeps its trailing space as given. Two LFO groups of fourteen rows each, 109-122
    // and 123-136.
    case W::E_LFO:
      return toneWindow(id, "LFO ",
                        {
                            {"LFO 1", kTone, 109, 122, A::kRows, 0, 0},
                            {"LFO 2", kTone, 123, 136, A::kRows, 0, 1},
                        });
    // Rows 58-71. makePatchToolWindow builds this spec, and the TVF and TVA specs below, into an
    // EnvelopeWindow rather than a plain editor window.
    case W::E_PIT:
      return toneWindow(id, "Pitch Envelope",
                        {
                            {"", kTone, 58, 62, A::kRows, 0, 0},
                            {"", kTone, 63, 66, A::kRows, 1, 0},
                            {"", kTone, 67, 71, A::kColumns, 0, 1},
                        });
    // Rows 72-93, split as 13 rows, 4 rows and a columns group of 5, the same three-group pattern
    // as the pitch envelope.
    case W::E_TVF:
      return toneWindow(id, "TVF Envelope",
                        {
                            {"", kTone, 72, 84, A::kRows, 0, 0},
                            {"", kTone, 85, 88, A::kRows, 1, 0},
                            {"", kTone, 89, 93, A::kColumns, 0, 1},
                        });
    // Rows 94-108: 8 rows, 4 rows and a columns group of 3.
    case W::E_TVA:
      return toneWindow(id, "TVA Envelope",
                        {
                            {"", kTone, 94, 101, A::kRows, 0, 0},
                            {"", kTone, 102, 105, A::kRows, 1, 0},
                            {"", kTone, 106, 108, A::kColumns, 0, 1},
                        });
    // Built by hand rather than with a helper, because it uses the split-key caption and block.
    // Its asks stays unset, and rows 1-3 of the block are not shown.
    case W::G_Split: {
      WindowSpec s;
      s.id = id;
      s.title = "Split Key";
      s.caption = CaptionForm::kSplitKey;
      s.groups = {
          {"", BlockId::kSplitKey, 0, 0, A::kRows, 1, 0},
          {"", BlockId::kSplitKey, 4, 11, A::kRows, 2, 0},
      };
      // The wave label opens the wave selector for the split key's sample.
      s.behaviour = {{BlockId::kSplitKey, 0, 0, Click::wave(0), {}}};
      return s;
    }
    default:
      return {};
  }
}

// The window is created with new and handed to the caller, which takes ownership; the result is
// nullptr for an identity without a spec.
EditorWindow* makePatchToolWindow(WindowContext& context, WindowId id, QWidget* parent) {
  switch (id) {
    case W::E_PIT:
      return new EnvelopeWindow(context, patchToolSpec(id), EnvelopeKind::kPatchPitch, parent);
    case W::E_TVF:
      return new EnvelopeWindow(context, patchToolSpec(id), EnvelopeKind::kPatchTvf, parent);
    case W::E_TVA:
      return new EnvelopeWindow(context, patchToolSpec(id), EnvelopeKind::kPatchTva, parent);
    // SplitKeyWindow builds its own spec in its constructor, so none is passed here.
    case W::G_Split:
      return new SplitKeyWindow(context, parent);
    default: {
      WindowSpec spec = patchToolSpec(id);
      if (spec.id == W::kNone) return nullptr;
      return new EditorWindow(context, std::move(spec), parent);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The split-key window.

SplitKeyWindow::SplitKeyWindow(WindowContext& context, QWidget* parent)
    : EditorWindow(context, patchToolSpec(W::G_Split), parent) {
  // A heading line above the groups, tone number on the left and sample name pushed right by the
  // stretch.
  QWidget* box = addBox({}, 0, 0);
  auto* line = new QHBoxLayout(box);
  line->setContentsMargins(0, 0, 0, 0);
  toneNum_ = new QLabel(box);
  toneNum_->setObjectName(QStringLiteral("ToneNum"));
  toneNum_->setStyleSheet(QStringLiteral("color: #ffff00; font-weight: bold;"));
  waveName_ = new QLabel(box);
  waveName_->setObjectName(QStringLiteral("WaveName"));
  setLook(waveName_, "value");
  line->addWidget(toneNum_);
  line->addStretch(1);
  line->addWidget(waveName_);
  // valueLabel may return nothing for a row, so each tooltip is set only if the label exists; row
  // 11 is the last row of the 4-11 group.
  if (ClickLabel* v = valueLabel(0)) v->setToolTip(QStringLiteral("Sample Select"));
  if (ClickLabel* v = valueLabel(11)) v->setToolTip(QStringLiteral("Patch Output Assign"));
  // Each time split-key offset 0 changes, the wave name is looked up again in the sample group of
  // the catalogue, so the label follows edits made anywhere.
  bindOwn(BlockId::kSplitKey, 0, waveName_, [this](int v, std::string_view, bool) {
    waveName_->setText(
        QString::fromStdString(waveEntry(wave_group::kSample, 0, v, ctx().catalogue.get())));
  });
}

// Only the sample row is widened; every other row keeps its table range. With 120 samples the
// slider runs 0-119. With none, std::max keeps the range at 0-0 instead of 0 to -1.
std::pair<int, int> SplitKeyWindow::rangeOf(const ParamRow& row) const {
  // The slider of the sample covers the split-key wave list.
  if (row.offset == 0) {
    return {0, std::max(0, waveCount(wave_group::kSample, 0, nullptr) - 1)};
  }
  return {row.min, row.max};
}

void SplitKeyWindow::afterFill() {
  // The key number is CurSplitKey + 21, so split key 0 shows 21. The note-name list is then read
  // at note + 1, index 22 for that key.
  const int note = ctx().session.edit.CurSplitKey + 21;
  toneNum_->setText(QStringLiteral("%1: %2").arg(note).arg(
      QString::fromStdString(std::string(listText(TextList::kNoteNames, note + 1)))));
  // The sample is read from offset 0 of the window's own block, the same value the binding in the
  // constructor follows.
  const int sample = ctx().params.valueAt(ref(), 0);
  waveName_->setText(
      QString::fromStdString(waveEntry(wave_group::kSample, 0, sample, ctx().catalogue.get())));
}

}  // namespace quillon
