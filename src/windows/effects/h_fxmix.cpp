/*
 * Builds the effect level mix window: five slider rows in a grid, then a routing picture of three
 * effect captions beside the MFX output panels. Each row comes from makeSliderRow, bound to a
 * block and an offset. Its move callback picks the setter by block: MFX rows call SetMfxCommon
 * with the current MFX type and the row's offset, while the chorus and reverb rows call their
 * level setters. The sliders and value labels are kept in row order for the header's slider(row)
 * and value(row).
 */
#include "windows/effects/h_fxmix.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "params/effect_editor.h"
#include "windows/effects/routing_panels.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"

namespace quillon {
namespace {

// The window's spec: an MFX window whose master switch sits at MFX common offset 10, on a dark red
// background.
EffectWindowSpec mixSpec() {
  EffectWindowSpec s;
  s.id = WindowId::H_FXMix;
  s.block = BlockId::kMfx;
  s.title = QStringLiteral("Effect Level Mix");
  s.strip = false;
  s.masterOffset = 10;
  s.masterTip = QStringLiteral("MFX On/Off");
  s.background = QStringLiteral("#400000");
  return s;
}

}  // namespace

H_FXMix::H_FXMix(WindowContext& context, QWidget* parent)
    : EffectWindow(context, mixSpec(), parent) {
  // Not in the task bar.
  setWindowFlag(Qt::Tool);
  auto* rows = new QGridLayout();
  struct Row {
    const char* caption;
    const char* value;
    const char* slider;
    BlockId block;
    int offset;
  };
  // Row order is the index slider(row) and value(row) use: three MFX sends at common offsets 1-3,
  // then the chorus and reverb levels at offset 1 of their own blocks.
  static const Row kRows[] = {
      {"MFX Dry Send Level", "PFMv1", "PFMs1", BlockId::kMfx, 1},
      {"MFX Chorus Send Level", "PFMv2", "PFMs2", BlockId::kMfx, 2},
      {"MFX Reverb Send Level", "PFMv3", "PFMs3", BlockId::kMfx, 3},
      {"Chorus Level", "PFCv1", "PFCs1", BlockId::kChorus, 1},
      {"Reverb Level", "PFRv1", "PFRs1", BlockId::kReverb, 1},
  };
  for (std::size_t i = 0; i < std::size(kRows); ++i) {
    const Row& r = kRows[i];
    const BlockId block = r.block;
    const int offset = r.offset;
    const auto row = makeSliderRow(
        QString::fromLatin1(r.caption), QString::fromLatin1(r.value), QString::fromLatin1(r.slider),
        0, 127, block, offset,
        [this, block, offset](int v) {
          // The third row (kMfx, offset 3) calls SetMfxCommon(CurMfxType(), 3, v). For the chorus
          // and reverb rows the offset plays no part in the call.
          if (block == BlockId::kMfx) {
            fx().SetMfxCommon(fx().CurMfxType(), offset, v);
          } else if (block == BlockId::kChorus) {
            fx().SetChorusLevel(v);
          } else {
            fx().SetReverbLevel(v);
          }
        },
        this);
    const int line = static_cast<int>(i);
    rows->addWidget(row.caption, line, 0);
    rows->addWidget(row.slider, line, 1);
    rows->addWidget(row.value, line, 2);
    sliders_[i] = row.slider;
    values_[i] = row.value;
  }
  body()->addLayout(rows);

  // The routing picture: the MFX feeds the chorus and the reverb, and goes out to its output.
  auto* picture = new QHBoxLayout();
  auto* effects = new QVBoxLayout();
  static const char* const kEffects[] = {"MFX", "CHORUS", "REVERB"};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(QString::fromLatin1(kEffects[i]), this);
    // The captions are named ChA0 to ChA2 by index, the same names the MFX window gives its send
    // captions.
    panel->setObjectName(QStringLiteral("ChA%1").arg(i));
    panel->setStyleSheet(QStringLiteral("border: 1px solid #b08080; padding: 2px;"));
    panel->setAlignment(Qt::AlignCenter);
    panel->setMinimumWidth(twips(this, 1100));
    effects->addWidget(panel);
  }
  effects->addStretch(1);
  picture->addLayout(effects);
  // Four output panels named ChO0 to ChO3; a click writes the panel's index to MFX common offset 4
  // under the current type.
  picture->addWidget(makeOutputs(
      QStringLiteral("ChO"), 4, [this](int i) { fx().SetMfxCommon(fx().CurMfxType(), 4, i); },
      this));
  picture->addStretch(1);
  body()->addLayout(picture);
}

}  // namespace quillon
