/*
 * The editor panel of a performance, patch or rhythm editor. It shows a head row with "Common" and
 * the chosen item's number, and a grid of command buttons beside the EDIT/SELECT switch. The
 * switch alternates between showing the bank window and showing the tone panel flush to the
 * panel's right, hiding the mode's other panels and telling the host the new layout each time.
 * Host bank notifications and the ShowPatch action update the switch and the title fields.
 * Enable_Select turns every edit control on or off, and Ctrl+C and Ctrl+V queue clipboard work of
 * the panel's copy kind.
 */
#include "windows/framework/editor_panel.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>

#include "device/engine.h"
#include "params/copy_paste.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/edit_menus.h"
#include "windows/framework/look.h"
#include "windows/framework/name_box.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_host.h"

namespace quillon {

EditorPanel::EditorPanel(WindowContext& context, WindowSpec declared, WindowId bank,
                         std::vector<Button> buttons, int buttonRow, QWidget* parent)
    : EditorWindow(context, std::move(declared), parent), bank_(bank) {
  setAutoFillBackground(true);
  // "Common" and the item chosen last, above the name.
  QWidget* head = addBox({}, 0, 0, 1, 2);
  auto* headRow = new QHBoxLayout(head);
  headRow->setContentsMargins(0, 0, 0, 0);
  goLab_ = new QLabel(QStringLiteral("Common"), head);
  goLab_->setObjectName(QStringLiteral("GoLab"));
  goLab_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  number_ = new QLabel(head);
  number_->setObjectName(spec().layout == Layout::kRhythm ? QStringLiteral("RhythmNum")
                                                          : QStringLiteral("PatchNum"));
  number_->setStyleSheet(QStringLiteral("color: #ffff00;"));
  headRow->addWidget(goLab_);
  headRow->addStretch(1);
  headRow->addWidget(number_);

  const QString item = spec().layout == Layout::kRhythm        ? QStringLiteral("rhythm set")
                       : spec().layout == Layout::kPerformance ? QStringLiteral("performance")
                                                               : QStringLiteral("patch");
  QWidget* buttonBox = addBox({}, buttonRow, 0, 1, 2);
  auto* grid = new QGridLayout(buttonBox);
  // perRow is half the button count rounded up. Five buttons give 3 per row, with buttons 0 to 2
  // in row 0 and 3 to 4 in row 1, while the EDIT switch takes column perRow across both rows.
  const int perRow = static_cast<int>((buttons.size() + 1) / 2);
  for (std::size_t n = 0; n < buttons.size(); ++n) {
    auto* b = new QPushButton(QString::fromLatin1(buttons[n].text), buttonBox);
    b->setObjectName(QStringLiteral("PC_CmA%1").arg(n));
    if (buttons[n].tip != nullptr) b->setToolTip(QString::fromLatin1(buttons[n].tip));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::TabFocus);
    grid->addWidget(b, static_cast<int>(n) / perRow, static_cast<int>(n) % perRow);
    connect(b, &QPushButton::clicked, this, buttons[n].press);
    setEnabledTips(b, b->toolTip(), QStringLiteral("Press EDIT to edit the chosen %1").arg(item));
    buttons_.push_back(b);
  }
  // Its look (and its dim look while disabled) comes from the style sheet.
  selectSw_ = new QPushButton(QStringLiteral("EDIT"), buttonBox);
  selectSw_->setObjectName(QStringLiteral("SelectSw"));
  selectSw_->setAutoDefault(false);
  selectSw_->setFocusPolicy(Qt::TabFocus);
  setEnabledTips(selectSw_,
                 QStringLiteral("EDIT: edit the chosen %1; SELECT: choose another").arg(item),
                 QStringLiteral("Choose a %1 in the bank window first").arg(item));
  selectSw_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  grid->addWidget(selectSw_, 0, perRow, 2, 1);
  connect(selectSw_, &QPushButton::clicked, this, [this] { selectSwitch(); });

  // The choice of a bank window shows in the title fields; the bank window's activation and
  // choice turn the panel off and the select switch on.
  ctx().views.onAction<action::ShowPatch>(this, [this](const action::ShowPatch& a) {
    // When chosen gives nothing, the title fields keep their text; otherwise the first part goes
    // to the number label and the second to the name box.
    const auto shown = chosen(a.msb, a.lsb, a.program);
    if (!shown) return;
    number_->setText(shown->first);
    if (NameBox* n = name()) n->setName(shown->second);
  });
  ctx().host.onBank(this, [this](Layout editor, WindowHost::Bank what) {
    // Bank notifications for the other editors' layouts are ignored.
    if (editor != spec().layout) return;
    switch (what) {
      case WindowHost::Bank::kSelecting:
        selectSw_->setText(QStringLiteral("EDIT"));
        selectSw_->setEnabled(!waitsForChoice());
        break;
      case WindowHost::Bank::kActive:
        Enable_Select(false);
        break;
      case WindowHost::Bank::kChosen:
        selectSw_->setEnabled(true);
        break;
    }
  });
  // The panel starts enabled, with every edit control on.
  Enable_Select(true);
  // Ctrl+C and Ctrl+V copy and paste the item being edited, as the editor has it.
  ctx().playerKeys().attachEditKeys(this, {Qt::Key_C, Qt::Key_V}, [this](int key) {
    // The keys use the panel kind, one above the kind the edit menu uses for the same layout.
    const CopyKind kind = panelCopyKind(spec().layout);
    if (key == Qt::Key_C) {
      ctx().clipboard.queueCopy(kind);
    } else {
      ctx().clipboard.queuePaste(kind);
    }
  });
}

void EditorPanel::resizeEvent(QResizeEvent* event) {
  EditorWindow::resizeEvent(event);
  // Only a real change of width matters. Any panel that sat flush against the old right edge
  // follows it: a panel at x 0 growing from 400 to 450 moves a neighbour at x 400 to 450.
  const int before = event->oldSize().width();
  if (before < 0 || before == width()) return;
  WindowHost& host = ctx().host;
  bool moved = false;
  for (WindowId w : {WindowId::E_Tone, WindowId::G_Partial, WindowId::R_Tone, bank_}) {
    QWidget* beside = host.isPanel(w) ? host.window(w) : nullptr;
    if (beside == nullptr || beside->x() != x() + before) continue;
    beside->move(x() + width(), beside->y());
    moved = true;
  }
  // The host is asked to relayout only when something moved, and only if it has a layoutPanels
  // callback: 3 for the rhythm editor, 2 otherwise.
  if (moved && host.layoutPanels) host.layoutPanels(spec().layout == Layout::kRhythm ? 3 : 2);
}

bool EditorPanel::bankShowing() const {
  return ctx().host.isVisible(bank_);
}

// These are the values handed to layoutPanels while the bank window shows; editLayout swaps the
// performance's 1 for 0 while editing.
int EditorPanel::bankLayout() const {
  switch (spec().layout) {
    case Layout::kPerformance:
      return 1;
    case Layout::kRhythm:
      return 3;
    default:
      return 2;
  }
}

int EditorPanel::editLayout() const {
  return spec().layout == Layout::kPerformance ? 0 : bankLayout();
}

void EditorPanel::selectSwitch() {
  WindowHost& host = ctx().host;
  const WindowId tone = tonePanel();
  // This is read before the loop below hides bank_, after which bankShowing would always be false.
  const bool selecting = bankShowing();
  // Every window of the mode goes first.
  if (spec().layout == Layout::kPerformance) {
    host.patchToolSwitch(100);
    host.rhythmToolSwitch(100);
  } else {
    host.toolSwitch(spec().layout, 100);
  }
  for (WindowId w : {WindowId::E_Tone, WindowId::G_Partial, WindowId::R_Tone, tone, bank_}) {
    if (host.isPanel(w)) host.hide(w);
  }
  // The layout is set once for the emptied area, and then again in whichever branch shows a
  // window.
  if (host.layoutPanels) host.layoutPanels(bankLayout());
  if (selecting) {
    Enable_Select(true);
    // The shown window is placed flush at the panel's right edge, which is the position
    // resizeEvent looks for to keep it attached.
    host.move(tone, x() + width(), y());
    host.show(tone);
    if (host.layoutPanels) host.layoutPanels(editLayout());
    selectSw_->setText(QStringLiteral("SELECT"));
    editingShown();
  } else {
    host.move(bank_, x() + width(), y());
    host.show(bank_);
    if (host.layoutPanels) host.layoutPanels(bankLayout());
    selectSw_->setText(QStringLiteral("EDIT"));
    selectSw_->setEnabled(!waitsForChoice());
  }
}

void EditorPanel::Enable_Select(bool on) {
  for (QPushButton* b : buttons_) b->setEnabled(on);
  if (NameBox* n = name()) n->setEnabled(on);
  if (on) {
    // Only enabling resizes the "Common" label, to 1200 by 300 twips as twips converts them for
    // this panel.
    goLab_->setGeometry(goLab_->x(), goLab_->y(), twips(this, 1200), twips(this, 300));
  }
  // Off: the panel takes no edits; a right click still reaches the copy and paste menu.
  for (const BoundRow& r : rows()) {
    if (r.value != nullptr) r.value->setEnabled(on);
    if (r.picture != nullptr) r.picture->setEnabled(on);
    if (r.caption != nullptr) r.caption->setEnabled(on);
  }
  enableOwn(on);
}

QMenu* EditorPanel::showEditMenu(QPoint global) {
  CopyPaste& clipboard = ctx().clipboard;
  const CopyKind kind = menuCopyKind(spec().layout);
  // The kind goes into the session's clip state as an int before the entries are built from that
  // state.
  ctx().session.clips.copyKind = static_cast<int>(kind);
  // The empty send-to-buffer and rename callbacks make add leave those entries out, and with them
  // the separator.
  return popupEditMenu(this, editorEditMenu(ctx().session.clips, kind),
                       {[&clipboard, kind] { clipboard.queueCopy(kind); },
                        [&clipboard, kind] { clipboard.queuePaste(kind); },
                        {},
                        {}},
                       global);
}

}  // namespace quillon
