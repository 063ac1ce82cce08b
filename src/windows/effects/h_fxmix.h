// The effect level mix "Effect Level Mix": the MFX send levels, the chorus and reverb levels of
// the blocks being edited, the routing picture, the MFX output panels and the MFX master
// switch. Becoming active fills it from the image and asks for nothing.
#pragma once

#include <array>

#include "windows/effects/effect_window.h"

namespace quillon {

class H_FXMix final : public EffectWindow {
 public:
  explicit H_FXMix(WindowContext& context, QWidget* parent = nullptr);
  // The rows' sliders: PFMs(1-3), then PFCs(1) and PFRs(1).
  QSlider* slider(int row) const { return sliders_[static_cast<std::size_t>(row)]; }
  ClickLabel* value(int row) const { return values_[static_cast<std::size_t>(row)]; }

 private:
  std::array<QSlider*, 5> sliders_{};
  std::array<ClickLabel*, 5> values_{};
};

}  // namespace quillon
