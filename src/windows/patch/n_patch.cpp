/*
 * Builds the patch navigator from a spec covering common offsets 0 to 13, then adds a patch number
 * label, eight wave labels and tool-window buttons. The number label is refreshed when the current
 * part's patch changes. The wave labels show the two waves of each tone, read from the session's
 * images. They refresh when a wave update arrives for a tone block of the window's patch. Common
 * offset 13, the patch type, lays the window out through showType. A split-key patch hides the
 * waves and tone tabs and disables the buttons of tool windows that work on tones.
 */
#include "windows/patch/n_patch.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "banks/wave_select.h"
#include "device/engine.h"
#include "device/image.h"
#include "params/param_editor.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/navigator_buttons.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

WindowSpec navigatorSpec() {
  WindowSpec s;
  s.id = WindowId::N_Patch;
  s.title = "Patch Navigator";
  s.toneTabs = true;
  s.tabsActivate = false;
  s.asks = BlockId::kCommon;
  // The replies fill the navigator: the whole patch of the part is asked for.
  s.asksAs = transfer::kItem;
  s.groups = {{"Patch Navigator", BlockId::kCommon, 0, 12, Arrange::kHead, 0, 0},
              {"", BlockId::kCommon, 13, 13, Arrange::kCells, 1, 0}};
  return s;
}

}  // namespace

N_Patch::N_Patch(WindowContext& context, QWidget* parent)
    : EditorWindow(context, navigatorSpec(), parent) {
  setAutoFillBackground(true);
  // The part's bank and number.
  patchNo_ = new QLabel(this);
  patchNo_->setObjectName(QStringLiteral("PatchNo"));
  patchNo_->setStyleSheet(QStringLiteral("color: #ffff00;"));
  patchNo_->setAccessibleName(QStringLiteral("Patch Number"));
  // The spec may give no tab row, and then the number label is not placed in a layout.
  if (tabRow() != nullptr) {
    tabRow()->addStretch(1);
    tabRow()->addWidget(patchNo_);
  }
  context.views.onAction<action::PartPatch>(this, [this](const action::PartPatch& a) {
    // Actions for other parts are ignored; only the current part's number is shown.
    if (a.part == ctx().session.edit.CurPart) showNumber();
  });
  // The waves of the four tones.
  QWidget* waveBox = addBox("Waves", 2, 0, 1, 2);
  waveBox_ = waveBox;
  auto* waveGrid = new QGridLayout(waveBox);
  for (int n = 0; n < 8; ++n) {
    auto* l = new ClickLabel(waveBox);
    l->setObjectName(QStringLiteral("WaveN%1").arg(n));
    setLook(l, "value");
    l->setKeyboardReachable(true);
    l->setAccessibleName(
        QStringLiteral("Tone %1 %2 Wave").arg(n / 2 + 1).arg(n % 2 == 0 ? "Left" : "Right"));
    l->clicked = [this, n](QPoint) {
      // The tone is selected first so that the selector opens for that tone, on side n % 2.
      selectTone(n / 2);
      openWaveSelector(ctx(), WaveTarget::kTone, n % 2);
    };
    if (n % 2 == 0)
      waveGrid->addWidget(new QLabel(QStringLiteral("%1").arg(n / 2 + 1), waveBox), n / 2, 0);
    waveGrid->addWidget(l, n / 2, 1 + n % 2);
    waves_[static_cast<std::size_t>(n)] = l;
  }
  context.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    if (how != Refresh::kWave || r.block != BlockId::kTone || !isVisible()) return;
    // r.repeat carries the tone's index; showWaves ignores values outside 0 to 3.
    if (r.kind == ItemKind::kPatch && r.index == refFor(BlockId::kTone).index) showWaves(r.repeat);
  });

  // The tool windows and the item.
  static const std::pair<int, const char*> kButtons[] = {
      {0, "Common"},      {1, "Matrix Controls"}, {2, "Send Level"},     {3, "Key Split"},
      {12, "Tone Param"}, {13, "Tone Mix Table"}, {20, "Tone Send/Rec"}, {22, "Control Switch"},
      {30, "LFO"},        {40, "Pitch Env"},      {41, "TVF Env"},       {42, "TVA Env"}};
  // The codes are the ones showType looks up through PatCM to enable or disable.
  buttons_ = addNavigatorButtons(context, addBox({}, 3, 0, 1, 2), Layout::kPatch, kButtons,
                                 "RAPTCP", "Receive Patch Common + 4 Tones", [this] {
                                   WriteToXV write(ctx(), kPatchSize, this);
                                   write.exec();
                                 });
  // The patch type lays the navigator out: four tones, or split keys.
  bindOwn(BlockId::kCommon, 13, waveBox,
          [this](int value, std::string_view, bool) { showType(value != 0); });
}

void N_Patch::showNumber() {
  const PartFlags& f = ctx().params.partFlags(ctx().session.edit.CurPart);
  // Shows the current part's flag cells 0 and 1 separated by a space.
  patchNo_->setText(QStringLiteral("%1 %2").arg(QString::fromStdString(f.cells[0]),
                                                QString::fromStdString(f.cells[1])));
}

void N_Patch::showType(bool splitKeys) {
  splitKeys_ = splitKeys;
  // A split-key patch has no tones to choose and no waves per tone: its samples are the split
  // keys' ("Key Split").
  waveBox_->setVisible(!splitKeys);
  for (int t = 0; t < 4; ++t) {
    if (QPushButton* tab = toneTab(t)) tab->setVisible(!splitKeys);
  }
  // In a split-key patch only Common, Matrix Controls, Send Level and Key Split (codes 0 to 3)
  // stay enabled.
  for (int code : {12, 13, 20, 22, 30, 40, 41, 42}) {
    if (QPushButton* b = PatCM(code)) b->setEnabled(!splitKeys);
  }
}

ClickLabel* N_Patch::PatchName() const {
  NameBox* n = nameBox(BlockId::kCommon);
  return n != nullptr ? n->label() : nullptr;
}

void N_Patch::afterFill() {
  showNumber();
  // The patch type is re-read from the window's own block, the same offset 13 that the binding
  // watches.
  showType(ctx().params.valueAt(ref(), 13) != 0);
  for (int t = 0; t < 4; ++t) showWaves(t);
}

void N_Patch::showWaves(int tone) {
  if (tone < 0 || tone > 3) return;
  const BlockRef ref = ctx().params.patchBlock(BlockId::kTone, tone);
  // Reads 13 values of the tone block from offset 39 of the session's images and decodes both
  // sides' wave fields from them.
  const WaveFields w = decodeWaveFields(readBlock(ctx().session.images, ref, 39, 13));
  for (int side = 0; side < 2; ++side) {
    waves_[static_cast<std::size_t>(2 * tone + side)]->setText(
        QString::fromStdString(shortWaveText(w, side, ctx().catalogue.get())));
  }
}

}  // namespace quillon
