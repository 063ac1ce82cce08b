/*
 * Builds the MFX window and keeps its parameter rows in step with the type being laid out. The
 * constructor lays out the type panel and list, the SlotRows grid, the send sliders, the output
 * panels and four control rows. It then subscribes to EffectLayout actions so that SetMFXList
 * relays the rows for the MFX window, and starts at type 0. SetMFXList fills slotParam_, which the
 * row callback uses to map a slot to a parameter; a slot holding -1 writes nothing. Control panels
 * record their stored values in controls_, which openControlList reads to preselect an entry.
 */
#include "windows/effects/h_mfx.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "params/effect_block.h"
#include "params/effect_editor.h"
#include "params/param_editor.h"
#include "windows/effects/routing_panels.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/slot_rows.h"

namespace quillon {
namespace {

// Converts by the view's length, so views that are not null-terminated convert correctly.
QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

EffectWindowSpec mfxSpec() {
  EffectWindowSpec s;
  s.id = WindowId::H_MFX;
  s.block = BlockId::kMfx;
  s.title = QStringLiteral("MFX");
  s.librarian = WindowId::Lib_MFX;
  s.receiveName = QStringLiteral("SSRec0");
  s.receiveTip = QStringLiteral("Receive Current MFX from XV");
  s.exitText = QStringLiteral("&Exit");
  s.masterOffset = 10;
  s.masterTip = QStringLiteral("MFX On/Off");
  return s;
}

// Inclusive at both ends: between(16, 13, 16) is true.
bool between(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

}  // namespace

H_MFX::H_MFX(WindowContext& context, std::function<MfxDefaults()> readDefaults, QWidget* parent)
    : EffectWindow(context, mfxSpec(), parent), readDefaults_(std::move(readDefaults)) {
  // Every slot starts with no parameter, so a move before the first layout writes nothing.
  slotParam_.fill(-1);
  controls_.fill(0);
  auto* top = new QHBoxLayout();
  top->setSpacing(twips(this, 120));
  body()->addLayout(top);

  // The type panel and the type list.
  auto* types = new QVBoxLayout();
  type_ = new ClickLabel(this);
  type_->setObjectName(QStringLiteral("MFXType"));
  type_->setToolTip(QStringLiteral("Current MFX"));
  setLook(type_, "value");
  describeControl(type_, QStringLiteral("Current MFX"), ControlRole::kText);
  types->addWidget(type_);
  const MfxCatalogue& catalogue = fx().catalogue();
  const auto names = MfxTypeTexts();
  QStringList texts;
  for (int t = 0; t < kMfxTypeCount; ++t) {
    QString text = qtext(names[static_cast<std::size_t>(t)]);
    // Type 0 never gets the mark; other types get it when the catalogue has not verified all their
    // entries, matching the tooltip loop below, which also starts at 1.
    if (t > 0 && !catalogue.allVerified(t)) text += qtext(kUnverifiedMark);
    texts.push_back(text);
  }
  // Choosing an entry only asks the editor for that type; the rows are relaid from the
  // EffectLayout action, not here.
  list_ = makeList(
      QStringLiteral("FXList"), QStringLiteral("MFX Type"), texts,
      [this](int t) { fx().chooseMfxType(t); }, this);
  for (int t = 1; t < kMfxTypeCount; ++t) {
    if (!catalogue.allVerified(t)) list_->item(t)->setToolTip(qtext(kUnverifiedTip));
  }
  list_->setMinimumHeight(twips(this, 4200));
  types->addWidget(list_, 1);
  top->addLayout(types);

  // The parameter rows: slots 0-15 the first column, 16-30 the second.
  rows_ = new SlotRows(
      context.views, kMfxSlotCount,
      [](int s) -> std::array<QString, 3> {
        // Slots below kMfxFirstColumnSlots take single-letter names (MFXl3), the rest doubled ones
        // (MFXll20); the number is always the slot index, not the position within the column.
        if (s < kMfxFirstColumnSlots) {
          return {QStringLiteral("MFXl%1").arg(s), QStringLiteral("MFXv%1").arg(s),
                  QStringLiteral("MFXs%1").arg(s)};
        }
        return {QStringLiteral("MFXll%1").arg(s), QStringLiteral("MFXvv%1").arg(s),
                QStringLiteral("MFXss%1").arg(s)};
      },
      this);
  rows_->moved = [this](int s, int v) {
    // Moves made while populating() is true are dropped, so filling the rows does not write back.
    if (populating()) return;
    // The slot's parameter under the shown type; when it is -1 the move is dropped.
    const int p = slotParam_[static_cast<std::size_t>(s)];
    if (p >= 0) fx().SetMfxPar(fx().CurMfxType(), p, v);
  };
  top->addWidget(rows_, 1, Qt::AlignTop);

  auto* bottom = new QHBoxLayout();
  bottom->setSpacing(twips(this, 240));
  body()->addLayout(bottom);

  // The send levels.
  auto* sends = new QGridLayout();
  static const char* const kSends[] = {"DRY ", "CHORUS ", "REVERB "};
  static const char* const kSendTips[] = {"MFX Dry ", "MFX Chorus ", "MFX Reverb"};
  // o is both the name suffix and the MFX common offset: DRY is offset 1, CHORUS 2, REVERB 3.
  for (int o = 1; o <= 3; ++o) {
    const auto row = makeSliderRow(
        QString::fromLatin1(kSends[o - 1]), QStringLiteral("PFMv%1").arg(o),
        QStringLiteral("PFMs%1").arg(o), 0, 127, BlockId::kMfx, o,
        [this, o](int v) { fx().SetMfxCommon(fx().CurMfxType(), o, v); }, this);
    row.caption->setObjectName(QStringLiteral("ChA%1").arg(o - 1));
    row.slider->setToolTip(QString::fromLatin1(kSendTips[o - 1]));
    sends->addWidget(row.caption, o - 1, 0);
    sends->addWidget(row.slider, o - 1, 1);
    sends->addWidget(row.value, o - 1, 2);
    sends_[static_cast<std::size_t>(o - 1)] = row.slider;
  }
  // The caption spans all three columns under the send rows.
  sends->addWidget(new QLabel(QStringLiteral(" MFX Send Levels"), this), 3, 0, 1, 3);
  bottom->addLayout(sends);

  // The output panels.
  RoutingPanels* out = makeOutputs(
      QStringLiteral("ChO"), 4, [this](int i) { fx().SetMfxCommon(fx().CurMfxType(), 4, i); },
      this);
  bottom->addWidget(out);

  // The control rows.
  auto* controls = new QGridLayout();
  controls->setHorizontalSpacing(twips(this, 90));
  controls->addWidget(new QLabel(QStringLiteral("Control Source"), this), 0, 1);
  controls->addWidget(new QLabel(QStringLiteral("Destination"), this), 0, 2);
  controls->addWidget(new QLabel(QStringLiteral("Sens"), this), 0, 3);
  // Row r edits its source at common offset 5+2r, its sense at 6+2r and its destination at 13+r;
  // row 2 uses 9, 10 and 15.
  for (int r = 0; r < 4; ++r) {
    const int source = 5 + 2 * r;
    const int sense = 6 + 2 * r;
    const int destination = 13 + r;
    auto* caption = new QLabel(QStringLiteral(" %1.").arg(r + 1), this);
    caption->setObjectName(QStringLiteral("qSd%1").arg(r));
    controls->addWidget(caption, r + 1, 0);
    // Builds one source or destination panel. A click opens its list, and the binding shows the
    // stored value's text and records the value at controls_[offset-5], so offsets 5-16 map to
    // indices 0-11.
    auto panel = [this](const QString& name, const QString& accessible, int offset) {
      auto* b = new QPushButton(this);
      b->setObjectName(name);
      b->setAutoDefault(false);
      b->setFocusPolicy(Qt::StrongFocus);
      b->setMinimumWidth(twips(this, 1500));
      describeControl(b, accessible, ControlRole::kButton);
      connect(b, &QPushButton::clicked, this, [this, offset] { openControlList(offset); });
      bindEffect(BlockId::kMfx, offset, b, [this, b, offset](int v, std::string_view text, bool) {
        b->setText(qtext(text));
        controls_[static_cast<std::size_t>(offset - 5)] = v;
      });
      return b;
    };
    sources_[static_cast<std::size_t>(r)] =
        panel(QStringLiteral("FXsr%1").arg(source), QStringLiteral("Control Source %1").arg(r + 1),
              source);
    destinations_[static_cast<std::size_t>(r)] =
        panel(QStringLiteral("FXds%1").arg(destination),
              QStringLiteral("Destination %1").arg(r + 1), destination);
    controls->addWidget(sources_[static_cast<std::size_t>(r)], r + 1, 1);
    controls->addWidget(destinations_[static_cast<std::size_t>(r)], r + 1, 2);
    const auto row = makeSliderRow(
        QStringLiteral("Sens %1").arg(r + 1), QStringLiteral("FXv%1").arg(sense),
        QStringLiteral("FXs%1").arg(sense), 1, 127, BlockId::kMfx, sense,
        [this, sense](int v) { fx().SetMfxCommon(fx().CurMfxType(), sense, v); }, this);
    // The sense caption is hidden; column 0 carries the row's number caption instead.
    row.caption->hide();
    row.value->setText(QStringLiteral("0"));
    controls->addWidget(row.slider, r + 1, 3);
    controls->addWidget(row.value, r + 1, 4);
    senses_[static_cast<std::size_t>(r)] = row.slider;
  }
  bottom->addLayout(controls, 1);

  // The parameter rows follow the type the core lays the window out for.
  context.views.onAction<action::EffectLayout>(this, [this](const action::EffectLayout& a) {
    // Only layouts for the MFX window relay the rows; layouts for other windows are ignored.
    if (a.window == transfer::kEffectMfx) SetMFXList(a.type);
  });
  // Lays the rows out for type 0 before any action arrives.
  SetMFXList(0);
}

QPushButton* H_MFX::FXsr(int offset) const {
  // Sources sit at odd offsets 5, 7, 9 and 11, so FXsr(9) is sources_[2]; even or out-of-range
  // offsets give null.
  return between(offset, 5, 11) && offset % 2 == 1
             ? sources_[static_cast<std::size_t>((offset - 5) / 2)]
             : nullptr;
}

QPushButton* H_MFX::FXds(int offset) const {
  // Offsets 13-16 map to indices 0-3: FXds(15) is destinations_[2].
  return between(offset, 13, 16) ? destinations_[static_cast<std::size_t>(offset - 13)] : nullptr;
}

QSlider* H_MFX::PFMs(int o) const {
  return between(o, 1, 3) ? sends_[static_cast<std::size_t>(o - 1)] : nullptr;
}

QSlider* H_MFX::FXs(int offset) const {
  // Sense sliders sit at even offsets 6-12: FXs(12) is senses_[3].
  return between(offset, 6, 12) && offset % 2 == 0
             ? senses_[static_cast<std::size_t>((offset - 6) / 2)]
             : nullptr;
}

void H_MFX::SetMFXList(int t) {
  // The catalogue's layout for type t gives each slot's parameter, placement, label, tooltip and
  // maximum, plus the group headings.
  const MfxWindowLayout layout = SetupMfxWindow(fx().catalogue(), t);
  slotParam_ = layout.SlotParam;
  type_->setText(qtext(layout.typePanel));
  // An out-of-range type still lays out the rows but leaves the list's selection as it is.
  if (between(t, 0, kMfxTypeCount - 1)) selectQuietly(list_, t);
  // Each slot with a parameter is tied to the MFX block being edited at that parameter's offset;
  // slots without one keep SlotPlace's default ref and offset.
  const auto ref = fx().blockBeingEdited(BlockId::kMfx);
  std::vector<SlotPlace> places(kMfxSlotCount);
  for (int s = 0; s < kMfxSlotCount; ++s) {
    const MfxSlotLayout& l = layout.slots[static_cast<std::size_t>(s)];
    SlotPlace& p = places[static_cast<std::size_t>(s)];
    p.visible = l.visible;
    p.label = qtext(l.label);
    p.toolTip = qtext(l.toolTip);
    p.max = l.max;
    p.column = l.column;
    p.line = l.row;
    const int param = slotParam_[static_cast<std::size_t>(s)];
    if (param >= 0) {
      p.ref = ref;
      p.offset = static_cast<int>(mfxParamOffset(param));
    }
  }
  std::vector<SlotHeading> headings;
  for (const MfxGroupLayout& g : layout.groups)
    headings.push_back({qtext(g.caption), g.column, g.row});
  // Places and headings go to the rows together in one call.
  rows_->relay(places, headings);
}

QMenu* H_MFX::openControlList(int offset) {
  // Offsets up to 12 are sources and larger ones destinations; an offset with no panel, such as 6
  // or 17, opens nothing and returns null.
  QPushButton* panel = offset <= 12 ? FXsr(offset) : FXds(offset);
  if (panel == nullptr) return nullptr;
  std::vector<std::string> items;
  if (offset <= 12) {
    // The source list has 102 entries, for values 0-101.
    for (int v = 0; v <= 101; ++v) items.push_back(mfxSourceText(v));
  } else {
    // The destinations of the type shown, up to the first empty one.
    for (std::string_view d : MfxDestTexts(fx().CurMfxType())) {
      // Stops at the first empty text, so a type with three destinations lists exactly three.
      if (d.empty()) break;
      items.emplace_back(d);
    }
  }
  // Preselects the stored value when it lies inside the list, else the first entry; a stored
  // destination of 5 with three entries selects 0.
  const int current = controls_[static_cast<std::size_t>(offset - 5)];
  return popupChoices(
      this, offset <= 12 ? QStringLiteral("SourC") : QStringLiteral("DestC"), items,
      panel->mapToGlobal(QPoint(0, 0)),
      [this, offset](int v) {
        // A choice made while populating() is true is dropped.
        if (!populating()) fx().SetMfxCommon(fx().CurMfxType(), offset, v);
      },
      {}, current >= 0 && current < static_cast<int>(items.size()) ? current : 0);
}

void H_MFX::showEvent(QShowEvent* event) {
  // The defaults are read once per run, when the window is first shown.
  if (!defaultsRead_ && readDefaults_) {
    defaultsRead_ = true;
    fx().setMfxDefaults(readDefaults_());
  }
  EffectWindow::showEvent(event);
}

}  // namespace quillon
