// The multi-effect window "MFX": the type list, the parameter rows laid out per type from the
// MFX catalogue, the send levels, the output panels, the four control rows with their source
// and destination lists, the receive panel and the master switch. The defaults a newly chosen
// type gets (presetmfx.dat) are read once, when the window is first shown.
#pragma once

#include <QString>
#include <array>
#include <functional>

#include "params/mfx_catalogue.h"
#include "windows/effects/effect_window.h"

class QListWidget;
class QPushButton;

namespace quillon {

class SlotRows;

class H_MFX final : public EffectWindow {
 public:
  // `readDefaults` reads presetmfx.dat; it is called once, when the window is first shown.
  H_MFX(WindowContext& context, std::function<MfxDefaults()> readDefaults,
        QWidget* parent = nullptr);

  QListWidget* FXList() const { return list_; }
  ClickLabel* MFXType() const { return type_; }
  SlotRows* rows() const { return rows_; }
  // The parameter p each slot edits under the type shown (-1: none).
  const std::array<int, kMfxSlotCount>& SlotParam() const { return slotParam_; }
  // The control rows' source panel FXsr(5 + 2r) and destination panel FXds(13 + r).
  QPushButton* FXsr(int offset) const;
  QPushButton* FXds(int offset) const;
  // The send level sliders PFMs(1-3) and the sense sliders FXs(6, 8, 10, 12).
  QSlider* PFMs(int o) const;
  QSlider* FXs(int offset) const;
  // The source list over its panel (offset 5, 7, 9, 11) or the destination list (13-16); the
  // list shown.
  QMenu* openControlList(int offset);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetMFXList(int t);

  std::function<MfxDefaults()> readDefaults_;
  bool defaultsRead_ = false;
  QListWidget* list_ = nullptr;
  ClickLabel* type_ = nullptr;
  SlotRows* rows_ = nullptr;
  std::array<int, kMfxSlotCount> slotParam_{};
  std::array<QPushButton*, 4> sources_{};
  std::array<QPushButton*, 4> destinations_{};
  std::array<int, 12> controls_{};  // the stored values of offsets 5-16
  std::array<QSlider*, 3> sends_{};
  std::array<QSlider*, 4> senses_{};
};

}  // namespace quillon
