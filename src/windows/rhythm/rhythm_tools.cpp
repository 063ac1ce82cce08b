/*
 * Declares the rhythm tool windows and creates them. rhythmToolSpec turns a window identity into a
 * WindowSpec of parameter groups over the rhythm common or the rhythm tone block, and
 * makeRhythmToolWindow hands that spec to the framework, using the envelope window for the three
 * envelopes and the plain editor window for the rest. An identity with no declaration yields an
 * empty spec, and no window is made for it.
 */
#include "windows/rhythm/rhythm_tools.h"

#include "windows/framework/controls.h"
#include "windows/framework/envelope_window.h"

namespace quillon {
namespace {

using A = Arrange;
using W = WindowId;
constexpr BlockId kCommon = BlockId::kCommon;
constexpr BlockId kKey = BlockId::kRhythmTone;

// Shared base of the windows on the current key's rhythm tone: rhythm layout, rhythm tone caption,
// the tone block as the block they ask for, and BeatMe on.
WindowSpec keyWindow(WindowId id, std::string_view title, std::vector<Group> groups) {
  WindowSpec s;
  s.id = id;
  s.title = title;
  s.layout = Layout::kRhythm;
  s.caption = CaptionForm::kRhythmTone;
  s.asks = kKey;
  s.groups = std::move(groups);
  s.beatMe = true;
  return s;
}

}  // namespace

WindowSpec rhythmToolSpec(WindowId id) {
  switch (id) {
    // The common window works on the common block rather than a key's tone, so it is built without
    // keyWindow and asks for no block.
    case W::RR_ComOut: {
      WindowSpec s;
      s.id = id;
      s.title = "Common";
      s.layout = Layout::kRhythm;
      s.caption = CaptionForm::kRhythmCommon;
      s.beatMe = true;
      s.groups = {{"", kCommon, 12, 12, A::kColumns, 0, 0}, {"", kCommon, 13, 17, A::kRows, 0, 1}};
      return s;
    }
    case W::R_TonePar:
      return keyWindow(id, "Rhythm Tone Parameters",
                       {{"", kKey, 14, 14, A::kColumns, 0, 0},
                        {"",
                         kKey,
                         12,
                         32,
                         A::kRows,
                         0,
                         1,
                         1,
                         {},
                         false,
                         Control::kNone,
                         Control::kNone,
                         1,
                         {0, 1, 3, 4, 5, 6, 7, 8, 9, 15, 20}}});
    case W::R_Send: {
      WindowSpec s = keyWindow(id, "Sends and Receive",
                               {{"Send Levels", kKey, 22, 26, A::kRows, 0, 0},
                                {"Receive Filters", kKey, 28, 31, A::kRows, 0, 1}});
      s.editBlock = kKey;  // "&Copy Tone Key" / "&Paste Tone Key"
      return s;
    }
    case W::R_WMT: {
      // Four repeats 29 offsets apart, one per wave: wave 1 starts at 33, wave 4 at 120, and 33 +
      // 4 × 29 = 149 is where the pitch envelope starts.
      const Repeat waves{Repeat::Over::kOffsets, 4, 29};
      WindowSpec s = keyWindow(id, "Rhythm WMT",
                               {
                                   {"Wave No. %1", kKey, 33, 47, A::kRows, 0, 0, 1, waves},
                                   {"Wave FXM", kKey, 48, 50, A::kRows, 1, 0, 1, waves},
                                   {"", kKey, 51, 56, A::kRows, 2, 0, 1, waves},
                                   {"", kKey, 57, 57, A::kColumns, 3, 0, 1, waves},
                                   {"Velocity", kKey, 58, 61, A::kRows, 4, 0, 1, waves},
                               });
      // Replaces the rhythm tone caption that keyWindow set.
      s.caption = CaptionForm::kRhythmWmt;
      // The wave numbers open the wave selector for their wave and leave the WMT window open
      // (code 51); the group type and id do nothing; the others cycle.
      for (int w = 0; w < 4; ++w) {
        // Base offset of wave w, the same step as the repeat; for w = 1, b = 62, so 63 to 67 do
        // nothing, 68 to 71 open the selector with 0 and 72 to 75 with 1.
        const int b = 33 + 29 * w;
        s.behaviour.push_back({kKey, b + 1, b + 5, Click::nothing(), {}});
        s.behaviour.push_back({kKey, b + 6, b + 9, Click::wave(0, 51), Click::wave(0, 51)});
        s.behaviour.push_back({kKey, b + 10, b + 13, Click::wave(1, 51), Click::wave(1, 51)});
      }
      return s;
    }
    // The three envelopes take consecutive ranges of the tone block: 149 to 161, 162 to 181 and
    // 182 to 192.
    case W::R_PIT:
      return keyWindow(id, "Pitch Envelope",
                       {{"", kKey, 149, 152, A::kRows, 0, 0},
                        {"", kKey, 153, 156, A::kRows, 1, 0},
                        {"", kKey, 157, 161, A::kColumns, 0, 1}});
    case W::R_TVF:
      return keyWindow(id, "TVF Envelope",
                       {{"", kKey, 162, 172, A::kRows, 0, 0},
                        {"", kKey, 173, 176, A::kRows, 1, 0},
                        {"", kKey, 177, 181, A::kColumns, 0, 1}});
    case W::R_TVA:
      return keyWindow(id, "TVA Envelope",
                       {{"", kKey, 182, 185, A::kRows, 0, 0},
                        {"", kKey, 186, 189, A::kRows, 1, 0},
                        {"", kKey, 190, 192, A::kColumns, 0, 1}});
    default:
      // An empty spec for any other identity; makeRhythmToolWindow treats an id of kNone as no
      // window.
      return {};
  }
}

EditorWindow* makeRhythmToolWindow(WindowContext& context, WindowId id, QWidget* parent) {
  switch (id) {
    case W::R_PIT:
      // Spec and envelope kind come from the same identity; the kind picks which envelope the
      // window draws.
      return new EnvelopeWindow(context, rhythmToolSpec(id), EnvelopeKind::kRhythmPitch, parent);
    case W::R_TVF:
      return new EnvelopeWindow(context, rhythmToolSpec(id), EnvelopeKind::kRhythmTvf, parent);
    case W::R_TVA:
      return new EnvelopeWindow(context, rhythmToolSpec(id), EnvelopeKind::kRhythmTva, parent);
    default: {
      WindowSpec spec = rhythmToolSpec(id);
      // Identities without a declaration create no window, and the caller gets null.
      if (spec.id == W::kNone) return nullptr;
      auto* w = new EditorWindow(context, std::move(spec), parent);
      if (id == W::RR_ComOut) {
        // "Patch Level", "Patch Clock Source", "Patch Output Assign".
        static const std::pair<int, const char*> kTips[] = {
            {12, "Patch Level"}, {13, "Patch Clock Source"}, {17, "Patch Output Assign"}};
        for (const auto& [offset, tip] : kTips) {
          // An offset for which valueLabel finds no label is left without a tip.
          if (ClickLabel* v = w->valueLabel(offset)) v->setToolTip(QString::fromLatin1(tip));
        }
      }
      return w;
    }
  }
}

}  // namespace quillon
