#include "windows/patch/f_patch.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/application.h"
#include "app/look.h"
#include "banks/bank_catalogue.h"
#include "device/image.h"
#include "device/names.h"
#include "device/requests.h"
#include "windows/framework/controls.h"
#include "windows/main/amain.h"
#include "windows/main/window_names.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kCommon = BlockId::kCommon;

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

WindowSpec patchSpec() {
  WindowSpec s;
  s.name = "F_Patch";
  s.title = "Patch";
  s.asks = kCommon;
  s.groups = {
      {"", kCommon, 13, 16, A::kCells, 0, 0},
      {"Tuning", kCommon, 17, 21, A::kCells, 1, 0},
      {"Modify Offset", kCommon, 34, 38, A::kCells, 2, 0},
      {"Pitch Bend Range", kCommon, 41, 42, A::kCells, 3, 0},
      {"", kCommon, 22, 24, A::kCells, 0, 1},
      {"Portamento", kCommon, 25, 29, A::kCells, 1, 1},
      {"", kCommon, 30, 33, A::kCells, 2, 1},
      {"", kCommon, 39, 40, A::kCells, 3, 1},
  };
  s.captions = {{29, "Time"}, {33, "One Shot"}, {39, "Output Assign ->>"}, {40, "TMT Control"}};
  return s;
}

// The lists a value label of the panel opens; any other label opens "Patch Common Output".
bool opensList(int offset) {
  switch (offset) {
    case 13:
    case 16:
    case 22:
    case 26:
    case 27:
    case 28:
    case 30:
    case 39:
      return true;
    default:
      return false;
  }
}

}  // namespace

F_Patch::F_Patch(Application& app, QWidget* parent) : EditorWindow(app, patchSpec(), parent) {
  setAutoFillBackground(true);
  auto value = [this](QWidget* host, const QString& name) {
    auto* l = new ClickLabel(host);
    l->setObjectName(name);
    setLook(l, "value");
    return l;
  };

  // Name, category and the patch chosen last.
  QWidget* head = addBox({}, 0, 0, 1, 2);
  auto* headGrid = new QGridLayout(head);
  headGrid->setContentsMargins(0, 0, 0, 0);
  goLab_ = new QLabel(QStringLiteral("Common"), head);
  goLab_->setObjectName(QStringLiteral("GoLab"));
  goLab_->setStyleSheet(QStringLiteral("font-weight: bold;"));
  patchNum_ = new QLabel(head);
  patchNum_->setObjectName(QStringLiteral("PatchNum"));
  patchNum_->setStyleSheet(QStringLiteral("color: #ffff00;"));
  patchName_ = value(head, QStringLiteral("PatchName"));
  patchName_->setToolTip(QStringLiteral("Rename"));
  patchName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  patchName_->setMinimumWidth(twips(this, 1900));
  QFont big = patchName_->font();
  big.setBold(true);
  big.setPointSizeF(big.pointSizeF() * 1.25);
  patchName_->setFont(big);
  patchName_->clicked = [this](QPoint) { startRename(); };
  categoryName_ = value(head, QStringLiteral("CategoryName"));
  categoryName_->clicked = [this](QPoint at) {
    popupList(this, "Cat", at, [this](int v) { edit(kCommon, 12, v); });
  };
  headGrid->addWidget(goLab_, 0, 0);
  headGrid->addWidget(patchNum_, 0, 1, Qt::AlignRight);
  headGrid->addWidget(patchName_, 1, 0);
  headGrid->addWidget(categoryName_, 1, 1, Qt::AlignRight);
  rename_ = new QLineEdit(head);
  rename_->setObjectName(QStringLiteral("RenTxt"));
  rename_->hide();
  rename_->installEventFilter(this);
  connect(rename_, &QLineEdit::textEdited, this, [this](const QString& text) {
    this->app().params.SetName(refFor(kCommon), text.toStdString());
  });
  connect(rename_, &QLineEdit::returnPressed, this, [this] { endRename(); });
  bindOwn(kCommon, 0, patchName_,
          [this](int, std::string_view text, bool) { patchName_->setText(qtext(text)); });
  bindOwn(kCommon, 12, categoryName_,
          [this](int, std::string_view text, bool) { categoryName_->setText(qtext(text)); });

  // The tone switches of the tone mix table and the effect master switches.
  toneSwitchBox_ = addToColumn("Tone Switch", 0);
  auto* tones = new QGridLayout(toneSwitchBox_);
  for (int t = 0; t < 4; ++t) {
    const int offset = 5 + 9 * t;
    auto* pic = new OnOffPicture(Pictures::kC, toneSwitchBox_);
    pic->setObjectName(QStringLiteral("TTMi%1").arg(offset));
    pic->flipped = [this, offset](int v) { edit(BlockId::kTmt, offset, v); };
    tones->addWidget(new QLabel(QString::number(t + 1), toneSwitchBox_), 0, t, Qt::AlignCenter);
    tones->addWidget(pic, 1, t, Qt::AlignCenter);
    bindOwn(BlockId::kTmt, offset, pic, [pic](int v, std::string_view, bool) { pic->setTag(v); });
    toneSwitches_[static_cast<std::size_t>(t)] = pic;
  }
  QWidget* masterBox = addToColumn({}, 1);
  auto* masters = new QGridLayout(masterBox);
  static const char* const kMasters[] = {"MFX Master", "Chorus Master", "Reverb Master"};
  for (int i = 0; i < 3; ++i) {
    const int offset = 10 + i;
    auto* pic = new OnOffPicture(Pictures::kA, masterBox);
    pic->setObjectName(QStringLiteral("S_Ci%1").arg(offset));
    pic->flipped = [this, offset](int v) {
      if (!this->app().session.edit.Populating)
        this->app().engine.system.effectMasterSwitch(offset, v);
    };
    masters->addWidget(new QLabel(QString::fromLatin1(kMasters[i]), masterBox), i, 0);
    masters->addWidget(pic, i, 1);
    app.views.bind({ItemKind::kSystem, 0, BlockId::kSetup, 0}, static_cast<std::size_t>(offset),
                   pic, [pic](int v, std::string_view, bool) { pic->setTag(v); });
    masters_[static_cast<std::size_t>(i)] = pic;
  }

  // The effect fields.
  QWidget* fxBox = addBox("Effects", 2, 0, 1, 2);
  auto* fx = new QGridLayout(fxBox);
  fx->setVerticalSpacing(twips(this, 15));
  struct Field {
    BlockId block;
    int offset;
    const char* caption;
    const char* name;
  };
  static const Field kFields[] = {
      {BlockId::kMfx, 0, "MFX", "PC_FXV0"},
      {BlockId::kMfx, 1, "Dry Send Level", "PC_FXV1"},
      {BlockId::kMfx, 2, "Chorus Send Level", "PC_FXV2"},
      {BlockId::kMfx, 3, "Reverb Send Level", "PC_FXV3"},
      {BlockId::kMfx, 4, "Output Assign", "PC_FXV4"},
      {BlockId::kChorus, 0, "Chorus", "PC_ChV0"},
      {BlockId::kChorus, 1, "Chorus Level", "PC_ChV1"},
      {BlockId::kChorus, 2, "Chorus Output", "PC_ChV2"},
      {BlockId::kChorus, 3, "Chorus Select", "PC_ChV3"},
      {BlockId::kReverb, 0, "Reverb", "PC_RvV0"},
      {BlockId::kReverb, 1, "Reverb Level", "PC_RvV1"},
      {BlockId::kReverb, 2, "Reverb Output", "PC_RvV2"},
  };
  for (const Field& f : kFields) {
    auto* caption = new ClickLabel(fxBox, QString::fromLatin1(f.caption));
    auto* label = value(fxBox, QString::fromLatin1(f.name));
    // The MFX beside the chorus and the reverb.
    const int column = f.block == BlockId::kMfx ? 0 : 2;
    const int line = f.block == BlockId::kReverb ? 4 + f.offset : f.offset;
    fx->addWidget(caption, line, column);
    fx->addWidget(label, line, column + 1);
    bindOwn(f.block, f.offset, label,
            [label](int, std::string_view text, bool) { label->setText(qtext(text)); });
    const BlockId block = f.block;
    const int offset = f.offset;
    label->clicked = [this, block, offset](QPoint) {
      // Types (and the reverb's output) open their effect window; levels close the tools.
      const bool type = offset == 0 || (block == BlockId::kReverb && offset == 2) ||
                        (block == BlockId::kChorus && offset >= 2);
      if (!type) {
        if (AMAIN* main = this->app().mainWindow()) main->patchToolSwitch(2);
        return;
      }
      openEffect(block == BlockId::kMfx      ? names::H_Mfx
                 : block == BlockId::kChorus ? names::H_Chorus
                                             : names::H_Reverb);
    };
    if (block == BlockId::kChorus && offset == 0) {
      // A click on the "Chorus" label asks for the chorus block's first four bytes.
      caption->clicked = [this](QPoint) { requestTemporaryPatchChorusHead(this->app().session); };
    }
    if (block == BlockId::kMfx) fx_[static_cast<std::size_t>(offset)] = label;
    if (block == BlockId::kChorus) chorus_[static_cast<std::size_t>(offset)] = label;
    if (block == BlockId::kReverb) reverb_[static_cast<std::size_t>(offset)] = label;
  }

  // Buttons.
  QWidget* buttonBox = addBox({}, 3, 0, 1, 2);
  auto* buttonRow = new QGridLayout(buttonBox);
  static const char* const kButtons[] = {"RECEIVE", "WRITE", "Matrix Controls", "Tone Mix Table"};
  for (int n = 0; n < 4; ++n) {
    auto* b = new QPushButton(QString::fromLatin1(kButtons[n]), buttonBox);
    b->setObjectName(QStringLiteral("PC_CmA%1").arg(n));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    buttonRow->addWidget(b, n / 2, n % 2);
    setEnabledTips(b, {}, QStringLiteral("Press EDIT to edit the chosen patch"));
    buttons_[static_cast<std::size_t>(n)] = b;
  }
  connect(buttons_[0], &QPushButton::clicked, this,
          [this] { this->app().engine.RPQ.SendDatas("RAPTCM", 0); });
  connect(buttons_[1], &QPushButton::clicked, this, [this] {
    WriteToXV write(this->app(), kPatchSize, this);
    write.exec();
  });
  connect(buttons_[2], &QPushButton::clicked, this, [this] {
    if (AMAIN* main = this->app().mainWindow()) main->patchToolSwitch(1);
  });
  connect(buttons_[3], &QPushButton::clicked, this, [this] {
    if (AMAIN* main = this->app().mainWindow()) main->patchToolSwitch(13);
  });
  selectSw_ = new QPushButton(QStringLiteral("EDIT"), buttonBox);
  selectSw_->setObjectName(QStringLiteral("SelectSw"));
  selectSw_->setAutoDefault(false);
  selectSw_->setFocusPolicy(Qt::NoFocus);
  setEnabledTips(selectSw_, QStringLiteral("EDIT: edit the chosen patch; SELECT: choose another"),
                 QStringLiteral("Choose a patch in the bank window first"));
  buttonRow->addWidget(selectSw_, 0, 2, 2, 1);
  selectSw_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
  connect(selectSw_, &QPushButton::clicked, this, [this] { selectSwitch(); });

  // The choice of a bank window shows in the title fields.
  app.views.onAction(Action::kShowPatch, this, [this](const WindowAction& a) {
    if (this->app().catalogue == nullptr) return;
    const auto place = this->app().catalogue->patchPlace({a.a, a.b, a.c});
    if (!place) return;
    const auto banks = BankList();
    const int number = place->column == bank::kGm2 ? 128 + place->row : place->row;
    patchNum_->setText(qtext(banks[static_cast<std::size_t>(place->column)]) +
                       QStringLiteral(" %1").arg(number + 1, 3, 10, QLatin1Char('0')));
    patchName_->setText(
        QString::fromStdString(this->app().catalogue->patchName(place->row, place->column)));
  });
  app.views.onAction(Action::kPatchType, this,
                     [this](const WindowAction& a) { showPatchType(a.a != 0); });
  Enable_Select(true);
}

OnOffPicture* F_Patch::TTMi(int offset) const {
  for (OnOffPicture* p : toneSwitches_) {
    if (p != nullptr && p->objectName() == QStringLiteral("TTMi%1").arg(offset)) return p;
  }
  return nullptr;
}

void F_Patch::afterFill() {
  Application& a = app();
  ParamEditor::Populate populating(a.session);
  // The system switches, the tone switches and the effect fields through their operations.
  const auto setup = readBlock(a.session.images, {ItemKind::kSystem, 0, BlockId::kSetup, 0}, 10, 3);
  for (std::size_t i = 0; i < setup.size(); ++i) {
    a.engine.system.setupSet(10 + static_cast<int>(i), setup[i]);
  }
  for (int t = 0; t < 4; ++t) {
    const BlockRef tmt = refFor(BlockId::kTmt);
    a.params.showParam(tmt, 5 + 9 * t, a.params.valueAt(tmt, 5 + 9 * t));
  }
  const auto mfx = readBlock(a.session.images, refFor(BlockId::kMfx), 0, 5);
  a.params.effects().ShowMfxData(0, mfx);
  const auto chorus = readBlock(a.session.images, refFor(BlockId::kChorus), 0, 4);
  if (chorus.size() == 4) {
    a.params.effects().SetChorusType(chorus[0]);
    a.params.effects().SetChorusLevel(chorus[1]);
    a.params.effects().SetChorusOut(chorus[2]);
    a.params.effects().SetChorusSelect(chorus[3]);
  }
  const auto reverb = readBlock(a.session.images, refFor(BlockId::kReverb), 0, 3);
  if (reverb.size() == 3) {
    a.params.effects().SetReverbType(reverb[0]);
    a.params.effects().SetReverbLevel(reverb[1]);
    a.params.effects().SetReverbOut(reverb[2]);
  }
  showPatchType(a.params.valueAt(refFor(kCommon), 13) != 0);
}

bool F_Patch::bankShowing() const {
  const AMAIN* main = const_cast<F_Patch*>(this)->app().mainWindow();
  const QWidget* bank = main != nullptr ? main->panel(names::Bn_PATCH) : nullptr;
  return bank != nullptr && bank->isVisible();
}

bool F_Patch::valueClicked(BlockId block, int offset, QPoint) {
  if (block != kCommon) return false;
  // The patch type changes only while the bank window is hidden.
  if (offset == 13 && bankShowing()) return true;
  if (opensList(offset)) return false;  // the list, "TONE" shown for the output assign
  captionClicked(block, offset, {});
  return true;
}

void F_Patch::captionClicked(BlockId, int, QPoint) {
  if (AMAIN* main = app().mainWindow()) main->patchToolSwitch(0);
}

void F_Patch::openEffect(const char* window) {
  AMAIN* main = app().mainWindow();
  QWidget* w = main != nullptr ? main->toolWindow(window) : nullptr;
  if (w == nullptr) return;
  w->show();
  w->raise();
}

void F_Patch::startRename() {
  if (!rename_->parentWidget()->isEnabled()) return;
  const auto name = readBlock(app().session.images, refFor(kCommon), 0, 12);
  rename_->setGeometry(patchName_->geometry());
  rename_->setFont(patchName_->font());
  rename_->setText(QString::fromStdString(itemName(name)));
  rename_->selectAll();
  rename_->show();
  rename_->raise();
  rename_->setFocus();
}

void F_Patch::endRename() {
  if (!rename_->isVisible()) return;
  rename_->hide();
  setFocus();
}

bool F_Patch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rename_ && event->type() == QEvent::FocusOut) endRename();
  return EditorWindow::eventFilter(watched, event);
}

void F_Patch::selectSwitch() {
  AMAIN* main = app().mainWindow();
  if (main == nullptr) return;
  QWidget* bank = main->panel(names::Bn_PATCH);
  const bool splitKeys = app().params.valueAt(refFor(kCommon), 13) != 0;
  QWidget* tone = main->panel(splitKeys ? names::G_Partial : names::E_Tone);
  const bool selecting = bank != nullptr && bank->isVisible();
  // Every window of the Patches mode goes first.
  main->patchToolSwitch(100);
  for (const char* n : {names::E_Tone, names::G_Partial, names::Bn_PATCH}) {
    if (QWidget* w = main->panel(n)) w->hide();
  }
  main->layoutPanels(2);
  if (selecting) {
    Enable_Select(true);
    if (tone != nullptr) {
      tone->move(width(), 0);
      tone->show();
      tone->raise();
    }
    selectSw_->setText(QStringLiteral("SELECT"));
  } else {
    if (bank != nullptr) {
      bank->move(x() + width(), y());
      bank->show();
      bank->raise();
    }
    main->layoutPanels(2);
    selectSw_->setText(QStringLiteral("EDIT"));
    selectSw_->setEnabled(false);
  }
}

void F_Patch::Enable_Select(bool on) {
  for (QPushButton* b : buttons_) b->setEnabled(on);
  patchName_->setEnabled(on);
  categoryName_->setEnabled(on);
  if (on) {
    goLab_->setGeometry(goLab_->x(), goLab_->y(), twips(this, 1200), twips(this, 300));
    goLab_->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  }
  // Off: the panel takes no edits; a right click still reaches the copy and paste menu.
  for (const BoundRow& r : rows()) {
    if (r.value != nullptr) r.value->setEnabled(on);
    if (r.picture != nullptr) r.picture->setEnabled(on);
    r.caption->setEnabled(on);
  }
}

void F_Patch::showPatchType(bool splitKeys) {
  buttons_[3]->setVisible(!splitKeys);
  toneSwitchBox_->setVisible(!splitKeys);
}

void F_Patch::keyPressEvent(QKeyEvent* event) {
  const bool ctrl = event->modifiers() & Qt::ControlModifier;
  if (ctrl && (event->key() == Qt::Key_C || event->key() == Qt::Key_V)) {
    app().session.clips.copyKind = 4;
    app().engine.RPQ.SendDatas(event->key() == Qt::Key_C ? "C" : "P", 0);
    return;
  }
  EditorWindow::keyPressEvent(event);
}

}  // namespace quillon
