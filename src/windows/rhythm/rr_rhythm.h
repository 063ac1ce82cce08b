// RR_Rhythm: the rhythm panel at the top left of the Rhythm view, a declaration of the editor
// panel: the name of the temporary rhythm set, its common values, the effect fields and master
// switches, the grid RKGrid of its 88 keys (key number, note name, tone name, a cell that plays
// the key) and the buttons "RECEIVE", "WRITE" and "Palette".
#pragma once

#include "windows/framework/editor_panel.h"

namespace quillon {

class GridView;

class RR_Rhythm final : public EditorPanel {
 public:
  explicit RR_Rhythm(WindowContext& context, QWidget* parent = nullptr);
  ClickLabel* RhythmName() const;
  GridView* RKGrid() const { return grid_; }

 protected:
  void afterFill() override;
  void enableOwn(bool on) override;
  WindowId tonePanel() const override { return WindowId::R_Tone; }
  std::optional<std::pair<QString, QString>> chosen(int msb, int lsb, int program) const override;

 private:
  void entered(int row, int column);
  void showKey();
  GridView* grid_ = nullptr;
  int shownRow_ = -1;
  int shownColumn_ = 1;
};

}  // namespace quillon
