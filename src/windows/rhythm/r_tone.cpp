/*
 * Builds the rhythm tone editor for the current key. A spec lays out the tone's cells, its sends,
 * its receive switches, four wave tiles repeated 29 offsets apart and three envelope groups, with
 * captions and click behaviours that send a label's click to a popup list, the wave selector for a
 * side, or a rhythm tool window by code. The constructor adds the key bar and the envelope
 * pictures, then names the group boxes and wave tiles and hooks their clicks to the same tool
 * codes. afterFill redraws the key bar and the envelope pictures after each fill.
 */
#include "windows/rhythm/r_tone.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "device/identity.h"
#include "midi/keyboard_player.h"
#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/audition.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_view.h"
#include "windows/framework/envelope_window.h"
#include "windows/framework/group_click.h"
#include "windows/framework/name_box.h"
#include "windows/framework/piano.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"
#include "windows/rhythm/rhythm_keys.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kKey = BlockId::kRhythmTone;

WindowSpec toneSpec() {
  WindowSpec s;
  s.id = WindowId::R_Tone;
  s.title = "Rhythm Tone";
  s.layout = Layout::kRhythm;
  s.asks = kKey;
  s.editBlock = kKey;  // the tone key menu
  // The tone cells run from 12 to 32 but only the listed positions show, counted from 12: position
  // 15 is offset 27, Output Assign, and 20 is offset 32, WTM Vel Cntr.
  s.groups = {
      {"", kKey, 0, 0, A::kHead, 0, 0},
      {"Tone",
       kKey,
       12,
       32,
       A::kCells,
       1,
       0,
       1,
       {},
       false,
       Control::kNone,
       Control::kNone,
       1,
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 20}},
      {"Send Level", kKey, 22, 26, A::kCells, 2, 0},
      {"Receive", kKey, 28, 31, A::kCells, 3, 0},
      // The wave tiles: switch, group, id, left and right wave, gain, pan, level and the
      // velocity range of each wave.
      {"Wave %1",
       kKey,
       33,
       61,
       A::kCells,
       0,
       1,
       1,
       {Repeat::Over::kOffsets, 4, 29},
       false,
       Control::kNone,
       Control::kNone,
       1,
       {0, 1, 2, 6, 10, 14, 21, 24, 25, 26}},
      {"Pitch Envelope", kKey, 149, 161, A::kCells, 1, 1},
      {"TVF Envelope", kKey, 162, 181, A::kCells, 1, 2},
      {"TVA Envelope", kKey, 182, 192, A::kCells, 1, 3},
  };
  s.captions = {{kKey, 12, "Assign Type"},
                {kKey, 13, "Mute Group"},
                {kKey, 14, "Level"},
                {kKey, 15, "Coarse Tune"},
                {kKey, 16, "Fine Tune"},
                {kKey, 17, "Rand Pit Dpth"},
                {kKey, 18, "Pan"},
                {kKey, 19, "Rand Pan Dph"},
                {kKey, 20, "Alt Pan Depth"},
                {kKey, 21, "Env Mode"},
                {kKey, 22, "Dry"},
                {kKey, 23, "Chorus MFX"},
                {kKey, 24, "Reverb MFX"},
                {kKey, 25, "Chorus nMFX"},
                {kKey, 26, "Reverb nMFX"},
                {kKey, 27, "Output Assign"},
                {kKey, 28, "Bender"},
                {kKey, 29, "Expression"},
                {kKey, 30, "Hold-1"},
                {kKey, 31, "Pan Mode"},
                {kKey, 32, "WTM Vel Cntr"},
                {kKey, 149, "Depth"},
                {kKey, 150, "Vel Sens"},
                {kKey, 151, "Time 1 V S"},
                {kKey, 152, "Time 4 V S"},
                {kKey, 153, "Time"},
                {kKey, 157, "Level"},
                {kKey, 162, "Filter Type"},
                {kKey, 163, "Cutoff Freq"},
                {kKey, 164, "Cutoff V Curv"},
                {kKey, 165, "Cutoff V Sen"},
                {kKey, 166, "Resonance"},
                {kKey, 167, "Res Vel S."},
                {kKey, 168, "Depth"},
                {kKey, 169, "Vel Curve"},
                {kKey, 170, "Vel Sens"},
                {kKey, 171, "Time 1 V S"},
                {kKey, 172, "Time 4 V S"},
                {kKey, 173, "Time"},
                {kKey, 182, "Level Vel Curv"},
                {kKey, 183, "Level Vel Sens"},
                {kKey, 184, "Time 1 V S"},
                {kKey, 185, "Time 4 V S"},
                {kKey, 186, "Time"},
                {kKey, 190, "Level"}};
  // The captions use the same base as the repeat, b = 33 + 29w, so wave 3's ID caption sits at 93.
  for (int w = 0; w < 4; ++w) {
    const int b = 33 + 29 * w;
    s.captions.push_back({kKey, b + 1, "Group Type"});
    s.captions.push_back({kKey, b + 2, "ID"});
    s.captions.push_back({kKey, b + 6, "Wave Left"});
    s.captions.push_back({kKey, b + 10, "Wave Right"});
    s.captions.push_back({kKey, b + 14, "Wav Gain"});
    s.captions.push_back({kKey, b + 24, "Level"});
    s.captions.push_back({kKey, b + 25, "Lower"});
    s.captions.push_back({kKey, b + 26, "Velocity Range: Upper"});
  }
  // A label opens the tool window of its group; the assign type and the output assign their
  // lists ("TONE" left out); the wave numbers the wave selector for their wave.
  const auto both = [&s](int first, int last, Click c) {
    s.behaviour.push_back({kKey, first, last, c, c});
  };
  both(12, 12, Click::popup());
  both(13, 21, Click::tool(2));
  both(22, 26, Click::tool(4));
  both(27, 27, Click::popup());
  both(28, 31, Click::tool(3));
  both(32, 32, Click::tool(2));
  // Per wave: b to b + 5 and b + 14 to b + 28 open tool 10, b + 6 to b + 9 the wave selector for
  // side 0, b + 10 to b + 13 for side 1; for wave 2 (b = 62) side 0 spans 68 to 71.
  for (int w = 0; w < 4; ++w) {
    const int b = 33 + 29 * w;
    both(b, b + 5, Click::tool(10));
    both(b + 6, b + 9, Click::wave(0));
    both(b + 10, b + 13, Click::wave(1));
    both(b + 14, b + 28, Click::tool(10));
  }
  both(149, 161, Click::tool(40));
  both(162, 181, Click::tool(41));
  both(182, 192, Click::tool(42));
  return s;
}

}  // namespace

R_Tone::R_Tone(WindowContext& context, QWidget* parent)
    : EditorWindow(context, toneSpec(), parent) {
  setAutoFillBackground(true);
  // The key: its number and note name, the scroll bar, BeatMe and the keyboard picture.
  QWidget* keyBox = addBox({}, 0, 1, 1, 3);
  auto* keyRow = new QHBoxLayout(keyBox);
  keyRow->setContentsMargins(0, 0, 0, 0);
  // Unlike the navigator's key bar this one has no "Key No." caption; the callback closes any
  // rename in progress on the tone's name box.
  keys_ = new RhythmKeyBar(context, keyBox, nullptr, [this] {
    if (NameBox* n = nameBox(kKey)) n->endRename();
  });
  keyRow->addWidget(keys_);

  // The envelope pictures and their buttons in the envelope groups.
  pictures_ = addEnvelopePictures(
      *this, {149, 162, 182},
      {EnvelopeKind::kRhythmPitch, EnvelopeKind::kRhythmTvf, EnvelopeKind::kRhythmTva},
      [this](int e) { ctx().host.rhythmToolSwitch(40 + e); });
  // The envelope group boxes are named Tn_G4 to Tn_G6, after the three named Tn_G0 to Tn_G2 below;
  // an envelope without a button box is skipped.
  for (int e = 0; e < 3; ++e) {
    if (QWidget* box = pictures_.buttons[static_cast<std::size_t>(e)]) {
      QWidget* group = box->parentWidget();
      group->setObjectName(QStringLiteral("Tn_G%1").arg(4 + e));
      onGroupClick(group, [this, e] { ctx().host.rhythmToolSwitch(40 + e); });
    }
  }
  // The group labels: the tone's parameters, its sends and receive switches, and a wave tile,
  // open their tool windows.
  static const std::pair<int, int> kGroupCodes[] = {{12, 2}, {22, 4}, {28, 3}};
  for (std::size_t g = 0; g < std::size(kGroupCodes); ++g) {
    if (const BoundRow* first = row(kGroupCodes[g].first)) {
      QWidget* box = first->caption->parentWidget();
      box->setObjectName(QStringLiteral("Tn_G%1").arg(g));
      const int code = kGroupCodes[g].second;
      onGroupClick(box, [this, code] { ctx().host.rhythmToolSwitch(code); });
    }
  }
  // Each tile is found through its group type row, 34 + 29w, for example 63 for wave 2, and any
  // click on it opens tool 10.
  for (int w = 0; w < 4; ++w) {
    if (const BoundRow* tile = row(34 + 29 * w)) {
      QWidget* box = tile->caption->parentWidget();
      box->setObjectName(QStringLiteral("TileW%1").arg(w));
      onGroupClick(box, [this] { ctx().host.rhythmToolSwitch(10); });
    }
    // The long caption of the upper bound breaks into two lines, so four tiles fit beside
    // the rhythm panel.
    if (ClickLabel* upper = captionLabel(33 + 29 * w + 26)) upper->setWordWrap(true);
  }
}

ClickLabel* R_Tone::ToneName() const {
  NameBox* n = nameBox(kKey);
  return n != nullptr ? n->label() : nullptr;
}

// The framework fills the cells; only the key bar and the envelope pictures need redrawing here.
void R_Tone::afterFill() {
  keys_->showKey();
  pictures_.update();
}

}  // namespace quillon
