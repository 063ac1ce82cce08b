/*
 * Builds the frame the effect windows share. When the spec asks for a tool strip, it adds the
 * File, Library, Edit and Receive panels; it always adds the master switch bound to the system
 * setup, and a body that subclasses fill through makeSliderRow, makeList and makeOutputs. Controls
 * from those helpers are recorded by bindEffect, and bindAll binds them again on every Set_Form to
 * whichever block is being edited at that moment. Set_Form fills every value with Populating on,
 * and each handler checks populating(), so a fill sends nothing back. Bindings on performance
 * common offsets 48 to 52 make followSources refill the window when the shown blocks change.
 */
#include "windows/effects/effect_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "device/engine.h"
#include "device/image.h"
#include "params/copy_paste.h"
#include "params/effect_editor.h"
#include "params/param_editor.h"
#include "windows/effects/routing_panels.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/edit_menus.h"
#include "windows/framework/look.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

// Uses the view's size, so the text needs no terminating zero.
QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The two colours passed to every RoutingPanels that makeOutputs creates.
const QColor kOutDim(0x00, 0x80, 0x80);
const QColor kOutBright(0x00, 0xFF, 0xFF);

// Any id other than Lib_MFX and Lib_Chorus, Lib_Rev included, gets the reverb name.
QString librarianName(WindowId id) {
  switch (id) {
    case WindowId::Lib_MFX:
      return QStringLiteral("MFX librarian");
    case WindowId::Lib_Chorus:
      return QStringLiteral("chorus librarian");
    default:
      return QStringLiteral("reverb librarian");
  }
}

}  // namespace

// Returns false without showing anything when the host has no window for the id.
bool openLibrarian(WindowHost& host, WindowId librarian) {
  if (host.window(librarian) == nullptr) return false;
  host.show(librarian);
  return true;
}

EffectWindow::EffectWindow(WindowContext& context, EffectWindowSpec spec, QWidget* parent)
    : ActiveWindow(context, spec.id, parent), ctx_(context), spec_(std::move(spec)) {
  // The object name is also the selector in the style sheet set below, so it must be set first.
  setObjectName(qtext(windowName(spec_.id)));
  setWindowTitle(spec_.title);
  // A plain QWidget subclass paints a style sheet background only with this attribute.
  setAttribute(Qt::WA_StyledBackground);
  // The window's own colour; the row and panel groups let it show through.
  setStyleSheet(QStringLiteral("#%1 { background-color: %2; } "
                               "quillon--SlotRows, quillon--RoutingPanels, QWidget#Rows, "
                               "QWidget#Panels, QSlider { background: transparent; }")
                    .arg(objectName(), spec_.background));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 90), twips(this, 60), twips(this, 90), twips(this, 90));
  column->setSpacing(twips(this, 90));

  auto* strip = new QHBoxLayout();
  strip->setSpacing(twips(this, 30));
  // Without a strip, file_, library_, edit_ and receive_ stay null, and the methods that use them
  // check for that.
  if (spec_.strip) {
    auto panel = [this, strip](const QString& text, const QString& name) {
      auto* b = new QPushButton(text, this);
      b->setObjectName(name);
      b->setAutoDefault(false);
      b->setFocusPolicy(Qt::StrongFocus);
      // The accessible name drops the mnemonic sign, so "&File" becomes "File".
      describeControl(b, QString(text).remove(QLatin1Char('&')), ControlRole::kButton);
      strip->addWidget(b);
      return b;
    };
    file_ = panel(QStringLiteral("&File"), QStringLiteral("mnpFile0"));
    library_ = panel(QStringLiteral("&Library"), QStringLiteral("mnpFile1"));
    edit_ = panel(QStringLiteral("&Edit"), QStringLiteral("mnpFile2"));
    connect(file_, &QPushButton::clicked, this, [this] { showFileMenu(); });
    connect(library_, &QPushButton::clicked, this,
            [this] { openLibrarian(ctx_.host, spec_.librarian); });
    connect(edit_, &QPushButton::clicked, this,
            [this] { showEditMenu(edit_->mapToGlobal(edit_->rect().bottomLeft())); });
    strip->addSpacing(twips(this, 240));
    receive_ = panel(QStringLiteral("Receive"), spec_.receiveName);
    receive_->setToolTip(spec_.receiveTip);
    receive_->setStyleSheet(
        QStringLiteral("QPushButton { color: #00C0C0; } "
                       "QPushButton:pressed { color: #00FFFF; }"));
    connect(receive_, &QPushButton::clicked, this, [this] { receive(); });
    // Run again on every activation, because the librarian window may be registered with the host
    // later.
    enableLibrary();
    // Ctrl+C and Ctrl+V copy and paste the effect.
    const BlockId block = spec_.block;
    // Only C and V are attached, so the else branch is the V key.
    ctx_.playerKeys().attachEditKeys(this, {Qt::Key_C, Qt::Key_V}, [this, block](int key) {
      if (key == Qt::Key_C) {
        ctx_.clipboard.copyEffect(block);
      } else {
        ctx_.clipboard.pasteEffect(block);
      }
    });
  }
  strip->addStretch(1);
  // The effect master switch, drawn from the system setup.
  master_ = new OnOffPicture(Pictures::kA, this);
  const int masterOffset = spec_.masterOffset;
  master_->setObjectName(QStringLiteral("S_Ci%1").arg(masterOffset));
  master_->setToolTip(spec_.masterTip);
  describeControl(master_, spec_.masterTip, ControlRole::kSwitch);
  // A flip during a fill sends nothing to the engine.
  master_->flipped = [this, masterOffset](int v) {
    if (!populating()) ctx_.engine.system.effectMasterSwitch(masterOffset, v);
  };
  OnOffPicture* master = master_;
  // The setter only sets the picture's tag from the system setup value at masterOffset, so the
  // switch follows changes made elsewhere.
  ctx_.views.bind({ItemKind::kSystem, 0, BlockId::kSetup, 0},
                  static_cast<std::size_t>(masterOffset), master_,
                  [master](int v, std::string_view, bool) { master->setTag(v); });
  strip->addWidget(master_);
  column->addLayout(strip);
  body_ = new QVBoxLayout();
  body_->setSpacing(twips(this, 90));
  column->addLayout(body_);
  column->addStretch(1);
  ctx_.playerKeys().attach(this);
  // The sources of MFX A to C, the chorus and the reverb (performance common 48-52).
  auto* sources = new QWidget(this);
  sources->hide();
  for (int offset = 48; offset <= 52; ++offset) {
    ctx_.views.bind(ParamEditor::perfBlock(BlockId::kCommon), static_cast<std::size_t>(offset),
                    sources, [this](int, std::string_view, bool) { followSources(); });
  }
}

EffectWindow::~EffectWindow() = default;

// The order is MFX, chorus, reverb, the same order that filled_ records in Set_Form.
std::array<std::optional<BlockRef>, 3> EffectWindow::shownBlocks() const {
  return {fx().blockBeingEdited(BlockId::kMfx), fx().blockBeingEdited(BlockId::kChorus),
          fx().blockBeingEdited(BlockId::kReverb)};
}

void EffectWindow::followSources() {
  // Hidden windows and modes other than performance skip the check. A hidden window is filled
  // again by Set_Form when it becomes active.
  if (!isVisible() || ctx_.session.edit.EditMode != Mode::kPerformance) return;
  // After the set operation that showed the source has finished.
  QTimer::singleShot(0, this, [this] {
    // The window refills only when a shown block differs from those it was last filled with, for
    // example when a source change moves the edited MFX to another slot.
    if (isVisible() && shownBlocks() != filled_) Set_Form();
  });
}

EffectEditor& EffectWindow::fx() const {
  return ctx_.params.effects();
}

bool EffectWindow::populating() const {
  return ctx_.session.edit.Populating;
}

// Returns at once when there is no strip. The panel is disabled while the host has no librarian
// window, and each state gets its own tip.
void EffectWindow::enableLibrary() {
  if (library_ == nullptr) return;
  const bool there = ctx_.host.window(spec_.librarian) != nullptr;
  library_->setEnabled(there);
  const QString name = librarianName(spec_.librarian);
  setEnabledTips(library_, QStringLiteral("Open the %1").arg(name),
                 QStringLiteral("The %1 is not available yet").arg(name));
}

QMenu* EffectWindow::showEditMenu(QPoint global) {
  // Returns null when the window has no strip, because copy and paste act on the strip's block.
  if (!spec_.strip) return nullptr;
  const BlockId block = spec_.block;
  CopyPaste& clipboard = ctx_.clipboard;
  return popupEditMenu(this, effectEditMenu(ctx_.session.clips, block),
                       {[&clipboard, block] { clipboard.copyEffect(block); },
                        [&clipboard, block] { clipboard.pasteEffect(block); },
                        {},
                        {}},
                       global);
}

QMenu* EffectWindow::showFileMenu() {
  if (file_ == nullptr) return nullptr;
  // The menu deletes itself when closed, so each call builds a new one. Exit hides the window
  // through the host.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("mnuF"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  connect(menu->addAction(spec_.exitText), &QAction::triggered, this,
          [this] { ctx_.host.hide(spec_.id); });
  menu->popup(file_->mapToGlobal(file_->rect().bottomLeft()));
  return menu;
}

void EffectWindow::bindEffect(BlockId block, int offset, QWidget* control, QtViews::Setter setter) {
  // QPointer lets bindAll skip a control that has been deleted, instead of using it.
  bound_.push_back({block, offset, QPointer<QWidget>(control), std::move(setter)});
}

void EffectWindow::bindAll() {
  std::vector<QWidget*> controls;
  for (const Bound& b : bound_) {
    if (!b.control.isNull()) controls.push_back(b.control.data());
  }
  // Every live control is unbound first, so a control whose block has no edited block now keeps no
  // stale binding. It stays unbound until a later Set_Form finds one.
  ctx_.views.unbind(controls);
  for (const Bound& b : bound_) {
    if (b.control.isNull()) continue;
    if (const auto ref = fx().blockBeingEdited(b.block)) {
      ctx_.views.bind(*ref, static_cast<std::size_t>(b.offset), b.control.data(), b.setter);
    }
  }
}

RoutingPanels* EffectWindow::makeOutputs(const QString& prefix, int offset,
                                         std::function<void(int)> choose, QWidget* parent) {
  auto* panels = new RoutingPanels(
      {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D")}, prefix,
      kOutDim, kOutBright, parent);
  // Clicks during a fill, or with no choose function, do nothing.
  panels->clicked = [this, choose = std::move(choose)](int i) {
    if (!populating() && choose) choose(i);
  };
  bindEffect(spec_.block, offset, panels,
             [panels](int v, std::string_view, bool) { panels->mark(v); });
  // The first panels made become outputs(), which subclasses mark after a choice.
  if (outputs_ == nullptr) outputs_ = panels;
  return panels;
}

EffectWindow::SliderRow EffectWindow::makeSliderRow(
    const QString& caption, const QString& valueName, const QString& sliderName, int min, int max,
    BlockId block, int offset, std::function<void(int)> moved, QWidget* parent) {
  SliderRow r;
  r.caption = new ClickLabel(parent, caption);
  markControl(r.caption, ControlRole::kText);
  r.value = new ClickLabel(parent);
  r.value->setObjectName(valueName);
  markControl(r.value, ControlRole::kButton);
  r.value->setKeyboardReachable(true);
  r.value->setMinimumWidth(twips(this, 500));
  setLook(r.value, "value");
  r.slider = new QSlider(Qt::Horizontal, parent);
  r.slider->setObjectName(sliderName);
  r.slider->setRange(min, max);
  r.slider->setFocusPolicy(Qt::StrongFocus);
  r.slider->setMinimumWidth(twips(this, 1500));
  describeControl(r.slider, caption.trimmed(), ControlRole::kSlider, r.value);
  describeControl(r.value, caption.trimmed(), ControlRole::kButton);
  QSlider* slider = r.slider;
  // A click on the value label steps the slider through its range with valueCycle. The slider's
  // valueChanged then passes the new value to moved.
  r.value->clicked = [slider](QPoint) {
    slider->setValue(valueCycle(slider->value(), slider->minimum(), slider->maximum()));
  };
  connect(r.slider, &QSlider::valueChanged, this, [this, moved = std::move(moved)](int v) {
    if (!populating() && moved) moved(v);
  });
  ClickLabel* value = r.value;
  // The value text always follows the parameter. The slider moves only when move is set, and with
  // its signals blocked, so the update does not call moved.
  bindEffect(block, offset, value, [value, slider](int v, std::string_view text, bool move) {
    value->setText(qtext(text));
    if (!move) return;
    const QSignalBlocker blocker(slider);
    slider->setValue(v);
  });
  return r;
}

QListWidget* EffectWindow::makeList(const QString& name, const QString& accessible,
                                    const QStringList& items, std::function<void(int)> choose,
                                    QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->addItems(items);
  describeControl(list, accessible, ControlRole::kText);
  // The width is the widest entry plus a margin.
  list->setMinimumWidth(list->sizeHintForColumn(0) + twips(this, 400));
  // The entry a press made current is not chosen again by the click that follows.
  auto justChosen = std::make_shared<int>(-1);
  auto chosen = [this, choose](int i) {
    // Row -1, sent when the list loses its current row, is never chosen.
    if (!populating() && i >= 0 && choose) choose(i);
  };
  // justChosen is shared by both handlers. For example, a press on row 2 while row 0 is current
  // chooses 2 and records 2; the click that follows on row 2 is skipped and resets the record to
  // -1; a later click on row 2 chooses it again.
  connect(list, &QListWidget::currentRowChanged, this, [justChosen, chosen](int i) {
    *justChosen = i;
    chosen(i);
  });
  connect(list, &QListWidget::itemClicked, this, [list, justChosen, chosen](QListWidgetItem* item) {
    const int i = list->row(item);
    if (i != *justChosen) chosen(i);
    *justChosen = -1;
  });
  return list;
}

void EffectWindow::selectQuietly(QListWidget* list, int i) {
  // With signals blocked, the change does not reach the choose handler.
  if (list->currentRow() == i) return;
  const QSignalBlocker blocker(list);
  list->setCurrentRow(i);
}

void EffectWindow::fillValues() {
  fx().fillWindow(spec_.id);
}

void EffectWindow::Set_Form() {
  const std::string caption = fx().caption(spec_.id);
  // An empty caption from the effect editor falls back to the spec's title.
  setWindowTitle(caption.empty() ? spec_.title : QString::fromStdString(caption));
  // The blocks are recorded before binding, so followSources compares against exactly what this
  // fill used.
  filled_ = shownBlocks();
  bindAll();
  {
    // Populating stays on only within this block, while the switch and the values are filled.
    ParamEditor::Populate populating(ctx_.session);
    const auto setup = readBlock(ctx_.session.images, {ItemKind::kSystem, 0, BlockId::kSetup, 0},
                                 static_cast<std::size_t>(spec_.masterOffset), 1);
    // One value is read from the system setup image. If the read comes back empty, the switch
    // keeps its tag.
    if (!setup.empty()) master_->setTag(setup[0]);
    fillValues();
  }
  // The window grows to fit new rows but never shrinks.
  resize(size().expandedTo(sizeHint()));
}

void EffectWindow::receive() {
  if (!spec_.strip) return;
  Session& s = ctx_.session;
  // Nothing is asked while a transfer runs, a bulk dialog is open or the RPQ window is visible.
  if (s.TransferState != transfer::kNone || s.BulkDialogOpen || ctx_.engine.RPQ.window().visible)
    return;
  fx().receive(spec_.block);
}

void EffectWindow::activated() {
  // The order matters: Set_Form binds and fills from the image before receive asks the module,
  // whose reply then refreshes the bound controls.
  enableLibrary();
  Set_Form();
  if (asksOnActivation()) receive();
}

void EffectWindow::closeEvent(QCloseEvent* event) {
  // The close box only hides the window: it is never unloaded during the run, so what it
  // loaded once (the MFX defaults) stays loaded.
  event->ignore();
  hide();
  // Win state 0 is recorded for the window, while the widget itself stays loaded.
  ctx_.session.windows.setWinState(spec_.id, 0);
}

}  // namespace quillon
