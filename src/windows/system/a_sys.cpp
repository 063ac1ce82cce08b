/*
 * Builds the system window over the editor-window framework: the setup, system common and EQ
 * groups come from the declaration, and the constructor adds the sound mode buttons, two EQ link
 * switches, switch tips and a menu bar. The framework's editing and edited hooks are overridden
 * here: editing turns the control source value 32 into 33, and edited copies EQ values across a
 * linked pair. Link state lives only in this window and starts off.
 */
#include "windows/system/a_sys.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "device/engine.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kSetup = BlockId::kSetup;
constexpr BlockId kCommon = BlockId::kSystemCommon;
constexpr BlockId kEq = BlockId::kSystemEq;

// The first EQ offset of each linked pair's first equaliser: EQ 1 (1) and EQ 3 (9).
constexpr std::array<int, 2> kLinkFirst = {1, 9};

}  // namespace

WindowSpec A_SYS::declaration() {
  WindowSpec s;
  s.id = WindowId::A_SYS;
  s.title = "XV - System";
  s.layout = Layout::kSystem;
  s.caption = CaptionForm::kTitle;
  s.asks = kSetup;
  const Repeat eqs{Repeat::Over::kOffsets, 4, 4, 2};
  s.groups = {
      {"Setup", kSetup, 10, 14, A::kRows, 0, 0},
      {" System Control ", kCommon, 24, 27, A::kRows, 1, 0},
      {"", kCommon, 0, 4, A::kRows, 0, 1},
      {"", kCommon, 6, 11, A::kRows, 1, 1},
      {"", kCommon, 28, 31, A::kRows, 2, 1},
      {"", kCommon, 5, 5, A::kColumns, 0, 2},
      {"", kEq, 0, 0, A::kRows, 0, 3},
      {"EQ %1", kEq, 1, 4, A::kRows, 1, 3, 1, eqs},
  };
  return s;
}

A_SYS::A_SYS(WindowContext& context, QWidget* parent)
    : EditorWindow(context, declaration(), parent) {
  // The sound mode panels: the chosen one bright green, the others dark green.
  QWidget* modes = addBox("Sound Mode", 0, 0, 1, 5);
  auto* line = new QHBoxLayout(modes);
  static const char* const kModes[] = {"GM 1", "GM 2", "GS"};
  for (int i = 0; i < 3; ++i) {
    // Sound mode values 2, 3 and 4 stand for GM 1, GM 2 and GS; the value is both what is written
    // to setup offset 0 and the object name's suffix.
    const int value = 2 + i;
    auto* b = new QPushButton(QString::fromLatin1(kModes[i]), modes);
    b->setObjectName(QStringLiteral("SMv%1").arg(value));
    b->setCheckable(true);
    b->setAutoDefault(false);
    // showSoundMode after the edit checks the clicked button again, so a click on the mode already
    // chosen, which unchecks a checkable button, leaves it checked, and it unchecks the other two.
    connect(b, &QPushButton::clicked, this, [this, value] {
      edit(kSetup, 0, value);
      showSoundMode(value);
    });
    describeControl(b, b->text(), ControlRole::kButton);
    modes_[static_cast<std::size_t>(i)] = b;
    line->addWidget(b);
  }
  line->addStretch(1);
  // A change of setup offset 0 from anywhere redraws the buttons.
  bindOwn(kSetup, 0, modes, [this](int value, std::string_view, bool) { showSoundMode(value); });
  // -1 matches no button, so all start unchecked and dark green until a value arrives.
  showSoundMode(-1);

  // The links of EQ 1-2 and EQ 3-4, off when the window is loaded.
  QWidget* links = addToColumn("EQ Link", 3);
  auto* linkGrid = new QGridLayout(links);
  static const char* const kLinks[] = {"EQ 1 - 2", "EQ 3 - 4"};
  for (int k = 0; k < 2; ++k) {
    auto* pic = new OnOffPicture(Pictures::kA, links);
    pic->setObjectName(QStringLiteral("S_EQPr%1").arg(k));
    // Flipping a switch calls link, which also copies the pair's first equaliser onto its second
    // when turned on.
    pic->flipped = [this, k](int v) { link(k, v != 0); };
    linkGrid->addWidget(new QLabel(QString::fromLatin1(kLinks[k]), links), k, 0);
    linkGrid->addWidget(pic, k, 1);
    describeControl(pic, QStringLiteral("Link %1").arg(QString::fromLatin1(kLinks[k])),
                    ControlRole::kSwitch);
    links_[static_cast<std::size_t>(k)] = pic;
  }

  static const std::pair<int, const char*> kTips[] = {
      {10, "MFX On/Off"}, {11, "Chorus On/Off"}, {12, "Reverb On/Off"}};
  for (const auto& [offset, tip] : kTips) {
    // Only offsets 10 to 12 for which a picture exists get a tip.
    if (OnOffPicture* p = picture(offset)) p->setToolTip(QString::fromLatin1(tip));
  }

  auto* bar = new QMenuBar(this);
  QMenu* file = bar->addMenu(QStringLiteral("&File"));
  // Loading and saving system settings on their own are not offered yet: the system area is
  // kept and saved with the data file.
  file->addAction(QStringLiteral("&Load XV System Settings"))->setEnabled(false);
  file->addAction(QStringLiteral("&Save XV System Settings"))->setEnabled(false);
  file->addSeparator();
  connect(file->addAction(QStringLiteral("E&xit")), &QAction::triggered, this,
          [this] { ctx().host.hide(WindowId::A_SYS); });
  QMenu* midi = bar->addMenu(QStringLiteral("&Midi"));
  connect(midi->addAction(QStringLiteral("&Get System Data")), &QAction::triggered, this,
          [this] { ctx().engine.system.requestSystemData(); });
  connect(bar->addAction(QStringLiteral("Part Scale Tune")), &QAction::triggered, this,
          [this] { ctx().host.show(WindowId::A_Tune, this); });
  layout()->setMenuBar(bar);
}

QPushButton* A_SYS::soundMode(int value) const {
  // Any value outside 2 to 4 has no button.
  return value >= 2 && value <= 4 ? modes_[static_cast<std::size_t>(value - 2)] : nullptr;
}

void A_SYS::showSoundMode(int value) {
  for (int i = 0; i < 3; ++i) {
    QPushButton* b = modes_[static_cast<std::size_t>(i)];
    const bool chosen = value == 2 + i;
    b->setChecked(chosen);
    b->setStyleSheet(chosen ? QStringLiteral("color: #00FF00;")
                            : QStringLiteral("color: #00C000;"));
  }
}

bool A_SYS::editing(BlockId block, int offset, int value) {
  // 32 is not a control source: the slider moves on to 33, which is sent.
  if (block == kCommon && offset >= 24 && offset <= 27 && value == 32) {
    if (const BoundRow* r = row(block, offset); r != nullptr && r->slider != nullptr) {
      r->slider->setValue(33);
      // True only when the slider was moved; every other case, a row without a slider included,
      // returns false.
      return true;
    }
  }
  return false;
}

void A_SYS::edited(BlockId block, int offset) {
  if (block != kEq) return;
  for (int k = 0; k < 2; ++k) {
    const int first = kLinkFirst[static_cast<std::size_t>(k)];
    // Pair 0 covers offsets 1 to 4 and pair 1 offsets 9 to 12; an unlinked pair, or an offset
    // outside its range, is skipped.
    if (!linked(k) || offset < first || offset > first + 3) continue;
    // The pair's second equaliser follows its first; moving the second leaves the first.
    const BoundRow* from = row(kEq, offset);
    // The partner is four offsets on: offset 3 copies to 7, offset 10 to 14.
    const BoundRow* to = row(kEq, offset + 4);
    if (from != nullptr && to != nullptr && from->slider != nullptr && to->slider != nullptr) {
      to->slider->setValue(from->slider->value());
    }
  }
}

void A_SYS::link(int pair, bool on) {
  linked_[static_cast<std::size_t>(pair)] = on;
  // The picture's tag shows the state, 1 on and 0 off.
  links_[static_cast<std::size_t>(pair)]->setTag(on ? 1 : 0);
  // Turning a link off leaves both equalisers as they are.
  if (!on) return;
  const int first = kLinkFirst[static_cast<std::size_t>(pair)];
  // Turning a pair on copies all four values at once, e.g. for pair 1 offsets 9 to 12 onto 13 to
  // 16.
  for (int offset = first; offset < first + 4; ++offset) {
    const BoundRow* from = row(kEq, offset);
    const BoundRow* to = row(kEq, offset + 4);
    if (from != nullptr && to != nullptr && from->slider != nullptr && to->slider != nullptr) {
      to->slider->setValue(from->slider->value());
    }
  }
}

}  // namespace quillon
