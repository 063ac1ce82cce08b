// D_Perform: the performance panel at the top left of the Performance view, a declaration of
// the editor panel: the temporary performance's name, the solo part and the MFX control
// channel with its two MIDI switches, the five effect sources with their source buttons
// MFXsel(48)-MFXsel(52), the effect fields and master switches, and the buttons "RECEIVE",
// "WRITE", "Reserve Voices", "Perform MIDI", "MFX Routing" and "Key Zones". SelectSw swaps the
// part panel for the performance bank window.
#pragma once

#include <array>

#include "windows/framework/editor_panel.h"

namespace quillon {

class D_Perform final : public EditorPanel {
 public:
  explicit D_Perform(WindowContext& context, QWidget* parent = nullptr);
  ClickLabel* PerfName() const;
  // MFXsel(48)-MFXsel(52).
  QPushButton* MFXsel(int offset) const;
  // The tool windows the buttons open are another's: each is enabled once it is registered.
  void enableTools();

 protected:
  void afterFill() override;
  void enableOwn(bool on) override;
  bool waitsForChoice() const override { return false; }
  void editingShown() override;
  bool valueClicked(BlockId block, int offset, QPoint global) override;
  WindowId tonePanel() const override { return WindowId::D_Part; }
  std::optional<std::pair<QString, QString>> chosen(int msb, int lsb, int program) const override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::array<QPushButton*, 5> sources_{};
  bool enabled_ = true;
};

}  // namespace quillon
