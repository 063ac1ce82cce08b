/*
 * Registers editor windows by identity, parents each one as a panel of the frame or as a tool
 * window of an owner, and shows, hides and moves them on request. The tool tables map a tool code
 * to the window it opens, and a switch hides every window of the patch or rhythm set before
 * showing the one for the code. Each registered window gets a tracker that mirrors its hidden,
 * shown or active state into the WindowRegistry. The host also keeps lent menus by name and passes
 * bank events to listeners whose owner still lives.
 */
#include "windows/framework/window_host.h"

#include <QEvent>
#include <QMenu>

namespace quillon {
namespace {

using W = WindowId;

constexpr WindowId kPatchTools[] = {W::F_ComOut, W::F_PchMatrix, W::H_FXMix, W::E_TonePar, W::F_TMT,
                                    W::E_Send,   W::E_CntSw,     W::E_LFO,   W::E_PIT,     W::E_TVF,
                                    W::E_TVA,    W::W_WaveSel,   W::G_Split};
// Several codes can open the same window; 20 and 21 both open E_Send, for example.
constexpr ToolCode kPatchCodes[] = {
    {0, W::F_ComOut}, {1, W::F_PchMatrix}, {12, W::E_TonePar}, {13, W::F_TMT},   {20, W::E_Send},
    {21, W::E_Send},  {22, W::E_CntSw},    {30, W::E_LFO},     {31, W::E_LFO},   {40, W::E_PIT},
    {41, W::E_TVF},   {42, W::E_TVA},      {50, W::W_WaveSel}, {51, W::G_Split},
};
constexpr WindowId kRhythmTools[] = {W::RR_ComOut, W::H_FXMix, W::R_TonePar, W::R_Send,
                                     W::R_WMT,     W::R_PIT,   W::R_TVF,     W::R_TVA,
                                     W::W_WaveSel, W::R_pMix};
constexpr ToolCode kRhythmCodes[] = {
    {0, W::RR_ComOut}, {2, W::R_TonePar},  {3, W::R_Send},     {4, W::R_Send}, {10, W::R_WMT},
    {11, W::R_WMT},    {12, W::R_WMT},     {13, W::R_WMT},     {40, W::R_PIT}, {41, W::R_TVF},
    {42, W::R_TVA},    {50, W::W_WaveSel}, {51, W::W_WaveSel},
};
// The wave selector of code 51 belongs to the WMT window, which stays open.
constexpr int kWaveOfWmt = 51;

// Returns the first window listed for the code, or kNone for an unlisted code. add never registers
// kNone, so such a code only hides the tool windows.
WindowId shownBy(std::span<const ToolCode> codes, int code) {
  for (const ToolCode& c : codes) {
    if (c.code == code) return c.window;
  }
  return W::kNone;
}

// Keeps a registered window's WinState in the core.
class WinStateTracker final : public QObject {
 public:
  // The tracker is parented to the window, so it dies with the window, and its destructor writes
  // state 0.
  WinStateTracker(WindowRegistry& registry, WindowId id, QWidget* window)
      : QObject(window), registry_(registry), id_(id) {
    window->installEventFilter(this);
    registry_.setWinState(id_, window->isVisible() ? 1 : 0);
  }
  ~WinStateTracker() override { registry_.setWinState(id_, 0); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::WindowActivate:
        registry_.setWinState(id_, 2);
        break;
      case QEvent::WindowDeactivate:
        registry_.setWinState(id_, 1);
        break;
      case QEvent::Show:
        // A show only lifts state 0 to 1, so a window already active at 2 keeps that state.
        if (registry_.WinState(id_) == 0) registry_.setWinState(id_, 1);
        break;
      default:
        break;
    }
    // Every event passes on; the filter only watches.
    return QObject::eventFilter(watched, event);
  }

 private:
  WindowRegistry& registry_;
  WindowId id_;
};

}  // namespace

std::span<const WindowId> patchToolWindows() {
  return kPatchTools;
}
std::span<const ToolCode> patchToolCodes() {
  return kPatchCodes;
}
std::span<const WindowId> rhythmToolWindows() {
  return kRhythmTools;
}
std::span<const ToolCode> rhythmToolCodes() {
  return kRhythmCodes;
}

WindowHost::WindowHost(WindowRegistry& states, QObject* parent)
    : QObject(parent), states_(states) {}

void WindowHost::attach(QWidget* frame, QWidget* owner) {
  frame_ = frame;
  owner_ = owner;
}

bool WindowHost::add(WindowId id, QWidget* window, bool panel) {
  if (id == W::kNone || window == nullptr) return false;
  // Every call with a real id and window is counted, including one refused below because the id
  // already has a live window.
  ++registrations_[index(id)];
  if (!windows_[index(id)].isNull()) return false;
  windows_[index(id)] = window;
  panel_[index(id)] = panel;
  window->setObjectName(
      QString::fromLatin1(windowName(id).data(), static_cast<qsizetype>(windowName(id).size())));
  // frame_ and owner_ come from attach, so a window added before attach gets a null parent.
  if (panel) {
    window->setParent(frame_);
  } else {
    window->setParent(owner_, Qt::Tool);
  }
  window->hide();
  new WinStateTracker(states_, id, window);
  return true;
}

bool WindowHost::registerPanel(WindowId id, QWidget* panel) {
  return add(id, panel, true);
}

bool WindowHost::registerToolWindow(WindowId id, QWidget* window) {
  return add(id, window, false);
}

bool WindowHost::isVisible(WindowId id) const {
  const QWidget* w = window(id);
  return w != nullptr && w->isVisible();
}

void WindowHost::show(WindowId id, QWidget* owner) {
  QWidget* w = window(id);
  if (w == nullptr) return;
  if (!isPanel(id)) {
    QWidget* by = owner != nullptr ? owner : owner_.data();
    // A tool window is reparented only when its owner changes. setParent hides a widget, which the
    // show below undoes.
    if (w->parentWidget() != by) w->setParent(by, Qt::Tool);
  }
  w->show();
  w->raise();
}

void WindowHost::placeNavigator(int code) {
  if (code != 2 && code != 3) return;
  const WindowId shown = code == 2 ? W::N_Patch : W::N_Rhythm;
  hide(code == 2 ? W::N_Rhythm : W::N_Patch);
  const QWidget* perform = window(W::D_Perform);
  // Places the navigator under the performance window: with that window at (10, 20) and 300 pixels
  // high, the navigator moves to (10, 320), or to (0, 0) when that window is not registered.
  move(shown, perform != nullptr ? perform->x() : 0,
       perform != nullptr ? perform->y() + perform->height() : 0);
  show(shown);
}

void WindowHost::hide(WindowId id) {
  if (QWidget* w = window(id)) w->hide();
}

void WindowHost::move(WindowId id, int x, int y) {
  if (QWidget* w = window(id)) w->move(x, y);
}

int WindowHost::width(WindowId id) const {
  const QWidget* w = window(id);
  return w == nullptr ? 0 : w->width();
}

void WindowHost::patchToolSwitch(int code) {
  for (WindowId w : kPatchTools) hide(w);
  show(shownBy(kPatchCodes, code));
}

void WindowHost::rhythmToolSwitch(int code) {
  for (WindowId w : kRhythmTools) {
    // For code 51 the WMT window stays open and owns the wave selector. Code 50 shows the same
    // selector under the default owner.
    if (w != W::R_WMT || code != kWaveOfWmt) hide(w);
  }
  const WindowId shown = shownBy(kRhythmCodes, code);
  QWidget* owner = code == kWaveOfWmt ? window(W::R_WMT) : nullptr;
  show(shown, owner);
}

void WindowHost::toolSwitch(Layout layout, int code) {
  if (layout == Layout::kRhythm) {
    rhythmToolSwitch(code);
  } else {
    patchToolSwitch(code);
  }
}

void WindowHost::windowStateToggle(QWidget* window, int code) {
  if (window == nullptr) return;
  // Code 0 minimises, 1 toggles between maximised and normal, and 2 hides; any other code does
  // nothing.
  if (code == 0) {
    window->showMinimized();
  } else if (code == 1) {
    if (window->isMaximized()) {
      window->showNormal();
    } else {
      window->showMaximized();
    }
  } else if (code == 2) {
    window->hide();
  }
}

void WindowHost::lendMenu(const std::string& name, QMenu* menu) {
  // Lending a name again replaces its menu in place, so each name is listed once.
  for (auto& [n, m] : menus_) {
    if (n == name) {
      m = menu;
      return;
    }
  }
  menus_.emplace_back(name, menu);
}

QMenu* WindowHost::menu(const std::string& name) const {
  for (const auto& [n, m] : menus_) {
    if (n == name) return m.data();
  }
  return nullptr;
}

void WindowHost::onBank(QObject* owner, std::function<void(Layout, Bank)> listener) {
  bankListeners_.push_back({owner, std::move(listener)});
}

void WindowHost::bankEvent(Layout editor, Bank what) {
  // Listeners whose owner has died are dropped first, and a copy is walked so that a listener may
  // register others while the event runs.
  std::erase_if(bankListeners_, [](const Listener& l) { return l.owner.isNull(); });
  const auto copy = bankListeners_;
  for (const Listener& l : copy) {
    if (!l.owner.isNull()) l.listener(editor, what);
  }
}

}  // namespace quillon
