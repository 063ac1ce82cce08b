// Which editor windows are open. Each window sets its own state when it becomes active,
// inactive or is unloaded; the set operations ask it before they tell a window anything, so a
// closed window is never touched.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quillon {

class WindowRegistry {
 public:
  // WinState: 0 closed, 1 open but not active, 2 active. A window never registered is closed.
  int WinState(std::string_view window) const {
    for (const Entry& e : states_) {
      if (e.name == window) return e.state;
    }
    return 0;
  }
  bool isOpen(std::string_view window) const { return WinState(window) > 0; }
  void setWinState(std::string_view window, int state) {
    for (Entry& e : states_) {
      if (e.name == window) {
        e.state = state;
        return;
      }
    }
    states_.push_back({std::string(window), state});
  }
  void closeAll() {
    for (Entry& e : states_) e.state = 0;
  }

 private:
  struct Entry {
    std::string name;
    int state = 0;
  };
  std::vector<Entry> states_;
};

}  // namespace quillon
