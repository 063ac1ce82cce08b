// The buttons of the navigators under the performance panel: PatCM(code) for each tool-window
// code (four a line), running the tool-window switch of the navigator's layout, and "RECEIVE"
// (SSRec(0)) and "WRITE" (SSRec(1)).
#pragma once

#include <array>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "device/layout.h"

class QPushButton;
class QWidget;

namespace quillon {

struct WindowContext;

struct NavigatorButtons {
  std::vector<std::pair<int, QPushButton*>> tools;
  std::array<QPushButton*, 2> receive{};
  QPushButton* tool(int code) const;
};

// Fills `box` with the buttons: "RECEIVE" queues the operation `receiveMode` (with the tip
// `receiveTip`, when given), "WRITE" runs `write`.
NavigatorButtons addNavigatorButtons(WindowContext& context, QWidget* box, Layout layout,
                                     std::span<const std::pair<int, const char*>> tools,
                                     const char* receiveMode, const char* receiveTip,
                                     std::function<void()> write);

}  // namespace quillon
