// The small controls every editor window is made of: labels that react to a click (value and
// caption labels, 3-D panels used as buttons), the on/off pictures, and the popup lists a
// value label opens. They know nothing of parameters: a window binds them to its rows.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "params/param_tables.h"

class QMenu;

namespace quillon {

// A label that reports left clicks (at the global mouse position) and right presses. While the
// left button is down it is drawn sunken. A label without a click handler stays flat. Made
// reachable from the keyboard (setKeyboardReachable), Enter or Space clicks it, at its lower
// left corner.
class ClickLabel : public QLabel {
 public:
  explicit ClickLabel(QWidget* parent = nullptr, const QString& text = {});
  std::function<void(QPoint global)> clicked;
  std::function<void(QPoint global)> doubleClicked;
  // Tab reaches it and Enter or Space clicks it.
  void setKeyboardReachable(bool on);
  // Clicks it as the keyboard does.
  void press();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void setSunken(bool sunken);
};

// An on/off picture: the value (0 or 1) is its tag; a click flips it and reports the new
// value. The four picture sets differ in colour and shape. Tab reaches it; Enter or Space flips
// it.
class OnOffPicture final : public QWidget {
 public:
  OnOffPicture(Pictures set, QWidget* parent);
  int tag() const { return tag_; }
  void setTag(int value);
  // Flips the tag and reports it, as a click does.
  void click();
  std::function<void(int value)> flipped;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Pictures set_;
  int tag_ = 0;
  bool pressed_ = false;
};

// Whether a key presses a control that reacts to clicks: Enter, Return or Space.
bool isPressKey(const QKeyEvent& event);

// The value cycle of a value-label click: the minimum goes to the middle (minimum + (maximum -
// minimum) div 2), the middle to the maximum, the maximum to the minimum, anything else to the
// minimum.
int valueCycle(int value, int min, int max);

// The popup lists of E__Menu and the windows' own lists: the items of a list by name,
// position = value. "Cat", "LFOWF", "ToneDly", "OutAss", "Type", "MonP", "Prior", "PortM",
// "PortT", "PortS", "PCKS", "RPCKS", "WASS", "Ftype", "Bias", "SourC", "DestC"; the
// performance's "Solp" and "MFXcc".
std::vector<std::string> popupItems(std::string_view list);

// Shows a list at a global position; choosing item i reports i. Items whose position is in
// `hidden` are left out (the "TONE" of "OutAss" for the tone and split-key output assigns).
// The menu deletes itself when it closes.
QMenu* popupList(QWidget* parent, std::string_view list, QPoint at,
                 std::function<void(int value)> choose, const std::vector<int>& hidden = {});
// The same for a list of the window's own (`name` names the menu), with the entry of value
// `current` chosen and under the mouse, when it is shown.
QMenu* popupChoices(QWidget* parent, const QString& name, const std::vector<std::string>& items,
                    QPoint at, std::function<void(int value)> choose,
                    const std::vector<int>& hidden = {}, int current = -1);
// The list shown last while it is open (for tests and the screenshots).
QMenu* openPopupList();

}  // namespace quillon
