/*
 * Holds the windows' registries behind the core's Views calls: controls bound to one parameter,
 * listeners for arriving blocks, status handlers and window-action handlers. Each entry holds its
 * control or owner through a QPointer, so an entry whose object has died is skipped and later
 * pruned instead of called. The core drives it through statusText, blockArrived, paramShown and
 * windowAction, and windows fill it through bind, listen, listenAll, onStatus and onAction.
 */
#include "windows/framework/qt_views.h"

#include <QSignalBlocker>

namespace quillon {

// Packs the fields into one number by multiplying the running value up before adding the next
// field, with kind outermost and offset in the lowest 1024 steps.
std::size_t QtViews::KeyHash::operator()(const Key& k) const noexcept {
  std::size_t h = static_cast<std::size_t>(k.kind);
  h = h * 64 + static_cast<std::size_t>(k.index);
  h = h * 16 + static_cast<std::size_t>(k.block);
  h = h * 128 + static_cast<std::size_t>(k.repeat);
  return h * 1024 + k.offset;
}

void QtViews::bind(const BlockRef& ref, std::size_t offset, QWidget* control, Setter setter) {
  if (control == nullptr) return;
  bindings_[Key{ref.kind, ref.index, ref.block, ref.repeat, offset}].push_back(
      {QPointer<QWidget>(control), std::move(setter)});
  // insert reports true only the first time a control is seen, so a control bound many times gets
  // one destroyed connection, and that connection drops all of its bindings.
  if (watched_.insert(control).second) {
    QObject::connect(control, &QObject::destroyed, control, [this, control] {
      watched_.erase(control);
      unbind(control);
    });
  }
}

void QtViews::unbind(QWidget* control) {
  unbind(std::vector<QWidget*>{control});
}

void QtViews::unbind(const std::vector<QWidget*>& controls) {
  // Both overloads end here. Besides the named controls, every binding whose control is already
  // gone is dropped in the same pass, and a key left empty is erased so paramShown finds nothing
  // for it.
  const std::unordered_set<QWidget*> gone(controls.begin(), controls.end());
  for (auto it = bindings_.begin(); it != bindings_.end();) {
    auto& list = it->second;
    std::erase_if(list, [&gone](const Binding& b) {
      return b.control.isNull() || gone.count(b.control.data()) > 0;
    });
    it = list.empty() ? bindings_.erase(it) : std::next(it);
  }
}

std::size_t QtViews::boundCount() const {
  std::size_t n = 0;
  for (const auto& [key, list] : bindings_) n += list.size();
  return n;
}

void QtViews::listen(QObject* owner, ItemKind kind, int index, BlockId block,
                     BlockListener listener) {
  listeners_[{static_cast<int>(kind), index, static_cast<int>(block)}].push_back(
      {QPointer<QObject>(owner), std::move(listener)});
}

void QtViews::listenAll(QObject* owner, BlockListener listener) {
  allListeners_.push_back({QPointer<QObject>(owner), std::move(listener)});
}

void QtViews::onStatus(StatusTarget target, QObject* owner, StatusHandler handler) {
  status_[static_cast<std::size_t>(target)].push_back(
      {QPointer<QObject>(owner), std::move(handler)});
}

namespace {
// Runs the handlers whose owner still lives, forgetting the others; a handler may add
// handlers, so a copy is walked.
template <typename List, typename... Args>
void runOwned(List& list, const Args&... args) {
  std::erase_if(list, [](const auto& h) { return h.owner.isNull(); });
  const auto copy = list;
  for (const auto& h : copy) {
    if (!h.owner.isNull()) h.handler(args...);
  }
}
}  // namespace

void QtViews::statusText(StatusTarget target, std::string_view text) {
  const auto t = static_cast<std::size_t>(target);
  // The text is stored before the handlers run, so a handler or window that calls lastStatus
  // during the call already gets the new text.
  lastStatus_[t] = std::string(text);
  runOwned(status_[t], text);
}

const std::string& QtViews::lastStatus(StatusTarget target) const {
  return lastStatus_[static_cast<std::size_t>(target)];
}

void QtViews::blockArrived(const BlockRef& ref, Refresh how) {
  auto run = [&](std::vector<Listener>& list) {
    std::erase_if(list, [](const Listener& l) { return l.owner.isNull(); });
    // A listener may add listeners: walk a copy.
    const auto copy = list;
    for (const Listener& l : copy) {
      if (!l.owner.isNull()) l.listener(ref, how);
    }
  };
  // Keyed listeners match on kind, index and block only, so every repeat of a block reaches them;
  // allListeners_ run after them on every arrival.
  if (const auto it =
          listeners_.find({static_cast<int>(ref.kind), ref.index, static_cast<int>(ref.block)});
      it != listeners_.end()) {
    run(it->second);
  }
  run(allListeners_);
}

void QtViews::paramShown(const BlockRef& ref, std::size_t offset, int value, std::string_view text,
                         bool moveControl) {
  const auto it = bindings_.find(Key{ref.kind, ref.index, ref.block, ref.repeat, offset});
  if (it == bindings_.end()) return;
  for (const Binding& b : it->second) {
    if (b.control.isNull()) continue;
    // Blocks the control's own signals while its setter runs, so the new value does not go back to
    // the core as a user change.
    const QSignalBlocker blocker(b.control.data());
    b.setter(value, text, moveControl);
  }
}

void QtViews::windowAction(const WindowAction& action) {
  if (const auto it = actions_.find(action.index()); it != actions_.end())
    runOwned(it->second, action);
}

}  // namespace quillon
