/*
 * Builds the rhythm navigator on the editor window framework. A spec lays out the common values 12
 * to 17 under the heading, then the rhythm tone heading, with their captions and click behaviours.
 * The constructor adds the sound number label, the key bar, eight wave labels and the navigator
 * buttons. A view listener redraws the waves when the current key's wave data changes while the
 * window is shown. After each fill, afterFill writes the part's number and name, lets the key bar
 * show its key and redraws the waves from four 13-byte slices of the rhythm tone block.
 */
#include "windows/rhythm/n_rhythm.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include "banks/wave_select.h"
#include "device/engine.h"
#include "device/identity.h"
#include "device/image.h"
#include "midi/keyboard_player.h"
#include "params/param_editor.h"
#include "windows/framework/audition.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/navigator_buttons.h"
#include "windows/framework/piano.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"
#include "windows/rhythm/rhythm_keys.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kCommon = BlockId::kCommon;
constexpr BlockId kKey = BlockId::kRhythmTone;

WindowSpec navigatorSpec() {
  WindowSpec s;
  s.id = WindowId::N_Rhythm;
  s.title = "Rythm Navigator";
  s.layout = Layout::kRhythm;
  s.asks = kCommon;
  s.editBlock = BlockId::kRhythmTone;  // the tone key menu
  s.groups = {
      {"Rythm Navigator", kCommon, 0, 0, A::kHead, 0, 0},
      {"", kCommon, 12, 17, A::kCells, 1, 0, 2},
      {"Tone", kKey, 0, 0, A::kHead, 2, 0},
  };
  s.captions = {{kCommon, 12, "Level"},
                {kCommon, 13, "Clock Source"},
                {kCommon, 14, "Tempo"},
                {kCommon, 16, "One Shot"},
                {kCommon, 17, "Output->"}};
  // The output assign's list without "TONE", the clock source's list; any other value label
  // runs "Rhythm Common Output".
  s.behaviour = {{kCommon, 12, 12, Click::tool(0), {}},
                 {kCommon, 13, 13, Click::popup(), {}},
                 {kCommon, 14, 14, Click::tool(0), {}},
                 {kCommon, 17, 17, Click::popup({}, {13}), {}}};
  return s;
}

}  // namespace

N_Rhythm::N_Rhythm(WindowContext& context, QWidget* parent)
    : EditorWindow(context, navigatorSpec(), parent) {
  setAutoFillBackground(true);
  // The header spans two columns in row 0; the stretch added before the label pushes the number to
  // the right edge.
  QWidget* head = addBox({}, 0, 0, 1, 2);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  rhythmNo_ = new QLabel(head);
  rhythmNo_->setObjectName(QStringLiteral("RhythmNo"));
  rhythmNo_->setStyleSheet(QStringLiteral("color: #ffff00;"));
  headRow->addStretch(1);
  headRow->addWidget(rhythmNo_);

  // The current key: its number, the scroll bar, BeatMe and the keyboard picture.
  QWidget* keyBox = addBox({}, 2, 0, 1, 2);
  auto* keyRow = new QHBoxLayout(keyBox);
  keyRow->setContentsMargins(0, 0, 0, 0);
  // The key bar calls this back; it closes any rename in progress on the tone's name box.
  keys_ = new RhythmKeyBar(context, keyBox, "Key No.", [this] {
    if (NameBox* n = nameBox(kKey)) n->endRename();
  });
  keyRow->addWidget(keys_);

  // The waves of the current key.
  QWidget* waveBox = addBox("Waves", 3, 0, 1, 2);
  auto* waveGrid = new QGridLayout(waveBox);
  // Eight labels in four rows: n / 2 is the wave and its row, n % 2 the side. For example n = 5 is
  // wave 3, Right, in row 2, column 2. Column 0 holds the wave number, added once per row, on the
  // even label.
  for (int n = 0; n < 8; ++n) {
    auto* l = new ClickLabel(waveBox);
    l->setObjectName(QStringLiteral("WaveN%1").arg(n));
    setLook(l, "value");
    l->setKeyboardReachable(true);
    l->setAccessibleName(
        QStringLiteral("Wave %1 %2").arg(n / 2 + 1).arg(n % 2 == 0 ? "Left" : "Right"));
    // Every wave label opens tool window 10, whichever wave or side was clicked.
    l->clicked = [this](QPoint) { ctx().host.rhythmToolSwitch(10); };
    if (n % 2 == 0) {
      auto* number = new QLabel(QStringLiteral(" Wave %1").arg(n / 2 + 1), waveBox);
      number->setObjectName(QStringLiteral("WaveNo%1").arg(n / 2));
      waveGrid->addWidget(number, n / 2, 0);
    }
    waveGrid->addWidget(l, n / 2, 1 + n % 2);
    waves_[static_cast<std::size_t>(n)] = l;
  }
  // Only wave refreshes of this window's own key block count, and only while visible; a hidden
  // window shows the waves again through afterFill.
  context.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    if (how == Refresh::kWave && r == refFor(kKey) && isVisible()) showWaves();
  });

  // The codes 10, 40, 41 and 42 are the same tool codes the wave labels here and the wave tiles
  // and envelope groups of R_Tone open.
  static const std::pair<int, const char*> kButtons[] = {
      {0, "Common"},    {1, "Send Level"}, {2, "Tone Param"}, {4, "Tone Send/Rec"},
      {10, "Wave TM "}, {40, "Pitch Env"}, {41, "TVF Env"},   {42, "TVA Env"}};
  buttons_ = addNavigatorButtons(context, addBox({}, 4, 0, 1, 2), Layout::kRhythm, kButtons,
                                 "RARMC", nullptr, [this] {
                                   // The write button's callback runs WriteToXV over kRhythmSize
                                   // with this window as parent.
                                   WriteToXV write(ctx(), kRhythmSize, this);
                                   write.exec();
                                 });
}

// The label of the common block's name box, or null when the framework built none.
ClickLabel* N_Rhythm::RhythmName() const {
  NameBox* n = nameBox(kCommon);
  return n != nullptr ? n->label() : nullptr;
}

ClickLabel* N_Rhythm::ToneName() const {
  NameBox* n = nameBox(kKey);
  return n != nullptr ? n->label() : nullptr;
}

// Each wave's fields start 29 bytes after the previous one, from offset 34: wave 1 reads 34 to 46,
// wave 4 reads 121 to 133. Each slice fills two labels, left then right.
void N_Rhythm::showWaves() {
  const BlockRef ref = refFor(kKey);
  for (int w = 0; w < 4; ++w) {
    const WaveFields f = decodeWaveFields(
        readBlock(ctx().session.images, ref, static_cast<std::size_t>(34 + 29 * w), 13));
    for (int side = 0; side < 2; ++side) {
      waves_[static_cast<std::size_t>(2 * w + side)]->setText(
          QString::fromStdString(shortWaveText(f, side, ctx().catalogue.get())));
    }
  }
}

void N_Rhythm::afterFill() {
  // The part's row of the part grid: its sound's number and name.
  const PartFlags& part = ctx().params.partFlags(ctx().session.edit.CurPart);
  // Nothing while the part's row is still empty, rather than a lone ": ".
  const bool known = !part.cells[1].empty() || !part.cells[2].empty();
  // For example cells "5" and "Kit" give "5: Kit"; an empty cell beside a filled one still gets
  // the ": ".
  rhythmNo_->setText(known ? QString::fromStdString(part.cells[1]) + QStringLiteral(": ") +
                                 QString::fromStdString(part.cells[2])
                           : QString());
  // The key bar and the waves are redrawn on every fill, so a change that arrives through a fill
  // does not rely on the view listener.
  keys_->showKey();
  showWaves();
}

}  // namespace quillon
