// The editor panel at the top left of the patch and rhythm views, written once: the item's
// name box with the bank and number of the item chosen last, "Common" (GoLab), the buttons
// PC_CmA(n) and SelectSw ("EDIT"/"SELECT"), which swaps the bank window (selecting) for the
// tone panel (editing). Selecting, the panel takes no edits (Enable_Select off) and GoLab
// covers it, so a right click anywhere reaches the copy and paste menu; a choice in the bank
// window enables SelectSw. Ctrl+C and Ctrl+V copy and paste the item.
#pragma once

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "windows/framework/editor_window.h"

class QLabel;
class QPushButton;

namespace quillon {

class EditorPanel : public EditorWindow {
 public:
  struct Button {
    const char* text;
    const char* tip;
    std::function<void()> press;
  };
  // `bank` the bank window of the view, `buttons` PC_CmA(0...) placed at grid row `buttonRow`.
  EditorPanel(WindowContext& context, WindowSpec spec, WindowId bank, std::vector<Button> buttons,
              int buttonRow, QWidget* parent = nullptr);

  QPushButton* PC_CmA(int n) const { return buttons_.at(static_cast<std::size_t>(n)); }
  QPushButton* SelectSw() const { return selectSw_; }
  QLabel* GoLab() const { return goLab_; }
  // The bank and number of the item chosen last ("PR-B 005").
  QLabel* chosenNumber() const { return number_; }
  NameBox* name() const { return nameBox(BlockId::kCommon); }

  // SelectSw: swaps the bank window and the tone panel.
  void selectSwitch();
  // Enable_Select: the buttons, the name panel and the labels on or off.
  void Enable_Select(bool on);
  bool bankShowing() const;

 protected:
  // The panel that edits beside this one (the tone or split-key panel, the rhythm tone panel).
  virtual WindowId tonePanel() const = 0;
  // The bank and number and the name of the item a bank select chooses, when it is this
  // panel's kind of item.
  virtual std::optional<std::pair<QString, QString>> chosen(int msb, int lsb,
                                                            int program) const = 0;
  // What else the panel turns on and off with Enable_Select.
  virtual void enableOwn(bool /*on*/) {}
  // Whether SelectSw waits for a choice in the bank window before it can go back to editing
  // (the patch and rhythm panels); the performance panel goes back to its parts at any time.
  virtual bool waitsForChoice() const { return true; }
  // The panel beside it is shown again for editing.
  virtual void editingShown() {}
  QMenu* showEditMenu(QPoint global) override;
  // Values filled in can widen the panel: the windows beside it keep to its edge.
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The layout code of the bank window beside the panel, and of the panel it swaps with.
  int bankLayout() const;
  int editLayout() const;
  WindowId bank_;
  QLabel* goLab_ = nullptr;
  QLabel* number_ = nullptr;
  std::vector<QPushButton*> buttons_;
  QPushButton* selectSw_ = nullptr;
};

}  // namespace quillon
