// Which editor windows are open. Each window sets its own state when it becomes active,
// inactive or is unloaded; the set operations ask it before they tell a window anything, so a
// closed window is never touched.
#pragma once

#include <array>
#include <cstdint>

#include "device/window_id.h"

namespace quillon {

class WindowRegistry {
 public:
  // WinState: 0 closed, 1 open but not active, 2 active. A window never registered is closed.
  int WinState(WindowId window) const { return states_[index(window)]; }
  bool isOpen(WindowId window) const { return WinState(window) > 0; }
  void setWinState(WindowId window, int state) {
    if (window == WindowId::kNone) return;
    states_[index(window)] = static_cast<std::int8_t>(state < 0 ? 0 : state > 2 ? 2 : state);
  }
  void closeAll() { states_.fill(0); }

 private:
  static std::size_t index(WindowId w) { return static_cast<std::size_t>(w); }
  std::array<std::int8_t, kWindowCount> states_{};
};

}  // namespace quillon
