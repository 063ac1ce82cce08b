// The system window "XV - System": the setup's sound mode, transpose, octave shift and effect
// master switches, the system common and the four system equalisers, declared on the system
// tables. Becoming active asks the module for the setup, then system common, then EQ. The
// window adds the sound mode panels, the EQ links and the menus.
#pragma once

#include <array>

#include "windows/framework/editor_window.h"

class QPushButton;

namespace quillon {

class OnOffPicture;

class A_SYS final : public EditorWindow {
 public:
  explicit A_SYS(WindowContext& context, QWidget* parent = nullptr);

  // The sound mode panels "GM 1", "GM 2", "GS" (values 2, 3, 4).
  QPushButton* soundMode(int value) const;
  // The links of EQ 1-2 (0) and EQ 3-4 (1).
  OnOffPicture* eqLink(int pair) const { return links_[static_cast<std::size_t>(pair)]; }
  bool linked(int pair) const { return linked_[static_cast<std::size_t>(pair)]; }

  static WindowSpec declaration();

 protected:
  bool editing(BlockId block, int offset, int value) override;
  void edited(BlockId block, int offset) override;

 private:
  void showSoundMode(int value);
  void link(int pair, bool on);

  std::array<QPushButton*, 3> modes_{};
  std::array<OnOffPicture*, 2> links_{};
  std::array<bool, 2> linked_{};
};

}  // namespace quillon
