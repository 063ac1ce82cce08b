// The one narrow door from the core to the windows: what changed, never how to draw it.
// The application implements it; tests record it.
#pragma once

#include <string_view>

namespace quillon {

// Where a status text goes.
enum class StatusTarget {
  kConnection,  // status bar panel 1: "OFF-LINE" / "ON-LINE"
  kKeyboard,    // status bar panel 2: notes and controllers from the module input
  kPanel3,      // status bar panel 3
  kStatus,      // status bar panel 4: what was received, loaded or asked for
  kSentLabel,   // the main window's label showing the last message sent (ShowSent)
  kBulkDialog,  // the line of the open bulk receive/transmit dialog
};

class Views {
 public:
  virtual ~Views() = default;
  virtual void statusText(StatusTarget target, std::string_view text) = 0;
};

// Shows nothing: for sessions without windows.
class NoViews final : public Views {
 public:
  void statusText(StatusTarget, std::string_view) override {}
};

}  // namespace quillon
