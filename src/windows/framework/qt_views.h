// The windows' side of the core's Views: a registry of bound controls keyed by (item, block,
// repeat, offset), block listeners, status texts and window actions. A parameter shown by the
// core finds its controls with one lookup and moves them with their signals blocked, so a
// control never echoes a change back into the core.
#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "device/views.h"

namespace quillon {

class QtViews final : public Views {
 public:
  // Moves a bound control: value, its text, and whether the change came from elsewhere.
  using Setter = std::function<void(int value, std::string_view text, bool moveControl)>;
  using BlockListener = std::function<void(const BlockRef& ref, Refresh how)>;
  using StatusHandler = std::function<void(std::string_view text)>;
  using ActionHandler = std::function<void(const WindowAction& action)>;

  // Binds a control to one parameter. The binding ends when the control is destroyed or
  // unbound.
  void bind(const BlockRef& ref, std::size_t offset, QWidget* control, Setter setter);
  void unbind(QWidget* control);
  // Ends the bindings of several controls in one pass (a window moving to another tone).
  void unbind(const std::vector<QWidget*>& controls);
  std::size_t boundCount() const;

  // Listens for arrivals of any repeat of (kind, index, block) while `owner` lives.
  void listen(QObject* owner, ItemKind kind, int index, BlockId block, BlockListener listener);
  // Listens for every arrival while `owner` lives.
  void listenAll(QObject* owner, BlockListener listener);

  // Handlers live as long as their owner.
  void onStatus(StatusTarget target, QObject* owner, StatusHandler handler);
  // A handler of one kind of window action (action::OpenWindow, action::Envelope, ...).
  template <typename A>
  void onAction(QObject* owner, std::function<void(const A&)> handler) {
    const std::size_t kind = WindowAction(std::in_place_type<A>).index();
    actions_[kind].push_back(
        {QPointer<QObject>(owner),
         [h = std::move(handler)](const WindowAction& a) { h(std::get<A>(a)); }});
  }

  // Views
  void statusText(StatusTarget target, std::string_view text) override;
  void blockArrived(const BlockRef& ref, Refresh how) override;
  void paramShown(const BlockRef& ref, std::size_t offset, int value, std::string_view text,
                  bool moveControl) override;
  void windowAction(const WindowAction& action) override;

  // The last text sent to each target, for windows shown later.
  const std::string& lastStatus(StatusTarget target) const;

 private:
  struct Key {
    ItemKind kind;
    int index;
    BlockId block;
    int repeat;
    std::size_t offset;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const noexcept;
  };
  struct Binding {
    QPointer<QWidget> control;
    Setter setter;
  };
  struct Listener {
    QPointer<QObject> owner;
    BlockListener listener;
  };
  std::unordered_map<Key, std::vector<Binding>, KeyHash> bindings_;
  // Controls whose destruction ends their bindings (watched once, however often bound).
  std::unordered_set<QWidget*> watched_;
  std::map<std::tuple<int, int, int>, std::vector<Listener>> listeners_;
  std::vector<Listener> allListeners_;
  template <typename Handler>
  struct Owned {
    QPointer<QObject> owner;
    Handler handler;
  };
  std::array<std::vector<Owned<StatusHandler>>, 7> status_;
  std::array<std::string, 7> lastStatus_;
  std::map<std::size_t, std::vector<Owned<ActionHandler>>> actions_;
};

}  // namespace quillon
