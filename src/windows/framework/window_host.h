// The windows' host: every panel and tool window is registered here once, under its identity,
// and shown, hidden and switched through it. In the program the main window attaches its frame
// (where panels sit) and itself (the owner of the tool windows); a test attaches plain widgets.
// The host keeps each registered window's WinState in the core: 2 while active, 1 once shown
// and when it loses the focus, 0 when it is destroyed. Window thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "device/layout.h"
#include "device/window_id.h"
#include "device/window_registry.h"

class QMenu;

namespace quillon {

// A code of a tool-window switch and the window it shows.
struct ToolCode {
  int code;
  WindowId window;
};
// The patch tool-window switch: the windows it hides first, and what each code shows (50 the
// wave selector; any other code, 100 among them, none).
std::span<const WindowId> patchToolWindows();
std::span<const ToolCode> patchToolCodes();
// The rhythm tool-window switch: the windows it hides (the WMT window stays for code 51, which
// shows the wave selector owned by it), and what each code shows.
std::span<const WindowId> rhythmToolWindows();
std::span<const ToolCode> rhythmToolCodes();

class WindowHost final : public QObject {
 public:
  explicit WindowHost(WindowRegistry& states, QObject* parent = nullptr);

  // Where panels sit and who owns the tool windows.
  void attach(QWidget* frame, QWidget* owner);
  QWidget* frame() const { return frame_; }

  // Panels sit in the frame; tool windows float above the owner and belong to it. Each window
  // is registered once; a second registration of an identity is refused.
  bool registerPanel(WindowId id, QWidget* panel);
  bool registerToolWindow(WindowId id, QWidget* window);
  int registrations(WindowId id) const { return registrations_[index(id)]; }
  QWidget* window(WindowId id) const { return windows_[index(id)].data(); }
  bool isPanel(WindowId id) const { return panel_[index(id)]; }
  bool isVisible(WindowId id) const;

  // Shows a window (a tool window owned by `owner`, by default the host's owner) and raises it.
  void show(WindowId id, QWidget* owner = nullptr);
  void hide(WindowId id);
  void move(WindowId id, int x, int y);
  int width(WindowId id) const;

  // The tool-window switches: hide the switch's windows, then show the code's.
  void patchToolSwitch(int code);
  void rhythmToolSwitch(int code);
  // The switch of a layout (patch or rhythm windows).
  void toolSwitch(Layout layout, int code);
  // Navigator placement: code 2 the patch navigator, 3 the rhythm navigator, directly under
  // the performance panel; the other navigator goes.
  void placeNavigator(int code);

  // The main window's layout of a bank window or the part panel (code 0 part panel,
  // 1 performance bank window, 2 patch bank window), where there is a main window.
  std::function<void(int code)> layoutPanels;
  // The window-state toggle: 0 minimise, 1 maximise or back to normal, 2 hide.
  static void windowStateToggle(QWidget* window, int code);

  // Menus the main window lends to the windows by name (the receive menus "PTB", "RHB", "PFB").
  void lendMenu(const std::string& name, QMenu* menu);
  QMenu* menu(const std::string& name) const;

  // What happens to the bank window of a layout, for the editor panel beside it: the view
  // starts selecting (its select switch waits for a choice), the bank window became active (the
  // panel stops editing), or a sound was chosen in it (the select switch is enabled).
  // Listeners live as long as `owner`.
  enum class Bank : std::uint8_t { kSelecting, kActive, kChosen };
  void startSelecting(Layout editor) { bankEvent(editor, Bank::kSelecting); }
  void bankActive(Layout editor) { bankEvent(editor, Bank::kActive); }
  void bankChosen(Layout editor) { bankEvent(editor, Bank::kChosen); }
  void onBank(QObject* owner, std::function<void(Layout editor, Bank what)> listener);

 private:
  static std::size_t index(WindowId id) { return static_cast<std::size_t>(id); }
  bool add(WindowId id, QWidget* window, bool panel);
  void bankEvent(Layout editor, Bank what);
  WindowRegistry& states_;
  QPointer<QWidget> frame_;
  QPointer<QWidget> owner_;
  std::array<QPointer<QWidget>, kWindowCount> windows_{};
  std::array<bool, kWindowCount> panel_{};
  std::array<int, kWindowCount> registrations_{};
  std::vector<std::pair<std::string, QPointer<QMenu>>> menus_;
  struct Listener {
    QPointer<QObject> owner;
    std::function<void(Layout, Bank)> listener;
  };
  std::vector<Listener> bankListeners_;
};

}  // namespace quillon
