// The chorus window "Chorus" and the reverb window "Reverb": the type list (and the reverb's
// character list), the level, the parameter rows laid out per type, the output panels (and the
// chorus's output select panels), the receive picture and the master switch.
#pragma once

#include "windows/effects/effect_window.h"

class QLabel;

namespace quillon {

class SlotRows;

class H_Chorus final : public EffectWindow {
 public:
  explicit H_Chorus(WindowContext& context, QWidget* parent = nullptr);
  QListWidget* CHlist() const { return list_; }
  QSlider* CHLs() const { return level_; }
  SlotRows* rows() const { return rows_; }
  RoutingPanels* selects() const { return selects_; }

 private:
  void ChorusTypeSet(int t);
  QListWidget* list_ = nullptr;
  QSlider* level_ = nullptr;
  SlotRows* rows_ = nullptr;
  RoutingPanels* selects_ = nullptr;
};

class H_Revb final : public EffectWindow {
 public:
  explicit H_Revb(WindowContext& context, QWidget* parent = nullptr);
  QListWidget* RBlist() const { return list_; }
  QListWidget* RBTlist() const { return characters_; }
  QSlider* RBLs() const { return level_; }
  SlotRows* rows() const { return rows_; }

 private:
  void ReverbSet(int t, int c);
  QListWidget* list_ = nullptr;
  QListWidget* characters_ = nullptr;
  QSlider* level_ = nullptr;
  SlotRows* rows_ = nullptr;
};

}  // namespace quillon
