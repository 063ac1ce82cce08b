#include "windows/patch/n_patch.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/application.h"
#include "app/look.h"
#include "banks/wave_select.h"
#include "device/image.h"
#include "device/names.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/framework/controls.h"
#include "windows/main/amain.h"
#include "windows/transfer/write_to_xv.h"

namespace quillon {
namespace {

QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

WindowSpec navigatorSpec() {
  WindowSpec s;
  s.name = "N_Patch";
  s.title = "Patch Navigator";
  s.toneTabs = true;
  s.tabsActivate = false;
  s.asks = BlockId::kCommon;
  // The replies fill the navigator: the whole patch of the part is asked for.
  s.asksAs = transfer::kItem;
  s.groups = {{"", BlockId::kCommon, 13, 13, Arrange::kCells, 1, 0}};
  return s;
}

}  // namespace

N_Patch::N_Patch(Application& app, QWidget* parent) : EditorWindow(app, navigatorSpec(), parent) {
  setAutoFillBackground(true);
  QWidget* head = addBox("Patch Navigator", 0, 0, 1, 2);
  auto* headGrid = new QGridLayout(head);
  patchName_ = new ClickLabel(head);
  patchName_->setObjectName(QStringLiteral("PatchName"));
  patchName_->setToolTip(QStringLiteral("Rename"));
  patchName_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  patchName_->setStyleSheet(QStringLiteral("color: #00e5ee; font-weight: bold;"));
  patchName_->setMinimumWidth(twips(this, 1900));
  patchName_->clicked = [this](QPoint) { startRename(); };
  categoryName_ = new ClickLabel(head);
  categoryName_->setObjectName(QStringLiteral("CategoryName"));
  categoryName_->setStyleSheet(QStringLiteral("color: #00e5ee;"));
  categoryName_->clicked = [this](QPoint at) {
    popupList(this, "Cat", at, [this](int v) { edit(BlockId::kCommon, 12, v); });
  };
  headGrid->addWidget(patchName_, 0, 0);
  headGrid->addWidget(categoryName_, 0, 1);
  rename_ = new QLineEdit(head);
  rename_->setObjectName(QStringLiteral("RenTxt"));
  rename_->hide();
  rename_->installEventFilter(this);
  connect(rename_, &QLineEdit::textEdited, this, [this](const QString& text) {
    this->app().params.SetName(refFor(BlockId::kCommon), text.toStdString());
  });
  connect(rename_, &QLineEdit::returnPressed, this, [this] {
    rename_->hide();
    setFocus();
  });
  bindOwn(BlockId::kCommon, 0, patchName_,
          [this](int, std::string_view text, bool) { patchName_->setText(qtext(text)); });
  bindOwn(BlockId::kCommon, 12, categoryName_,
          [this](int, std::string_view text, bool) { categoryName_->setText(qtext(text)); });

  // The waves of the four tones.
  QWidget* waveBox = addBox("Waves", 2, 0, 1, 2);
  auto* waveGrid = new QGridLayout(waveBox);
  for (int n = 0; n < 8; ++n) {
    auto* l = new ClickLabel(waveBox);
    l->setObjectName(QStringLiteral("WaveN%1").arg(n));
    l->setStyleSheet(QStringLiteral("color: #00e5ee;"));
    l->clicked = [this, n](QPoint) {
      selectTone(n / 2);
      openWaveSelector(this->app(), WaveTarget::kTone, n % 2);
    };
    if (n % 2 == 0)
      waveGrid->addWidget(new QLabel(QStringLiteral("%1").arg(n / 2 + 1), waveBox), n / 2, 0);
    waveGrid->addWidget(l, n / 2, 1 + n % 2);
    waves_[static_cast<std::size_t>(n)] = l;
  }
  app.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    if (how != Refresh::kWave || r.block != BlockId::kTone || !isVisible()) return;
    if (r.kind == ItemKind::kPatch && r.index == refFor(BlockId::kTone).index) showWaves(r.repeat);
  });

  // The tool windows and the item.
  QWidget* buttonBox = addBox({}, 3, 0, 1, 2);
  auto* buttonGrid = new QGridLayout(buttonBox);
  static const std::pair<int, const char*> kButtons[] = {
      {0, "Common"},      {1, "Matrix Controls"}, {2, "Send Level"},     {3, "Key Split"},
      {12, "Tone Param"}, {13, "Tone Mix Table"}, {20, "Tone Send/Rec"}, {22, "Control Switch"},
      {30, "LFO"},        {40, "Pitch Env"},      {41, "TVF Env"},       {42, "TVA Env"}};
  int i = 0;
  for (const auto& [code, text] : kButtons) {
    auto* b = new QPushButton(QString::fromLatin1(text), buttonBox);
    b->setObjectName(QStringLiteral("PatCM%1").arg(code));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    const int c = code;
    connect(b, &QPushButton::clicked, this, [this, c] {
      if (AMAIN* main = this->app().mainWindow()) main->patchToolSwitch(c);
    });
    buttonGrid->addWidget(b, i / 4, i % 4);
    buttons_.emplace_back(code, b);
    ++i;
  }
  receive_[0] = new QPushButton(QStringLiteral("RECEIVE"), buttonBox);
  receive_[0]->setObjectName(QStringLiteral("SSRec0"));
  receive_[0]->setToolTip(QStringLiteral("Receive Patch Common + 4 Tones"));
  receive_[1] = new QPushButton(QStringLiteral("WRITE"), buttonBox);
  receive_[1]->setObjectName(QStringLiteral("SSRec1"));
  for (QPushButton* b : receive_) {
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
  }
  buttonGrid->addWidget(receive_[0], 3, 0, 1, 2);
  buttonGrid->addWidget(receive_[1], 3, 2, 1, 2);
  connect(receive_[0], &QPushButton::clicked, this,
          [this] { this->app().engine.RPQ.SendDatas("RAPTCP", 0); });
  connect(receive_[1], &QPushButton::clicked, this, [this] {
    WriteToXV write(this->app(), kPatchSize, this);
    write.exec();
  });
}

QPushButton* N_Patch::PatCM(int code) const {
  for (const auto& [c, b] : buttons_) {
    if (c == code) return b;
  }
  return nullptr;
}

void N_Patch::afterFill() {
  for (int t = 0; t < 4; ++t) showWaves(t);
}

void N_Patch::showWaves(int tone) {
  if (tone < 0 || tone > 3) return;
  const BlockRef ref = app().params.patchBlock(BlockId::kTone, tone);
  const WaveFields w = decodeWaveFields(readBlock(app().session.images, ref, 39, 13));
  for (int side = 0; side < 2; ++side) {
    waves_[static_cast<std::size_t>(2 * tone + side)]->setText(
        QString::fromStdString(shortWaveText(w, side, app().catalogue.get())));
  }
}

void N_Patch::startRename() {
  const auto name = readBlock(app().session.images, refFor(BlockId::kCommon), 0, 12);
  rename_->setGeometry(patchName_->geometry());
  rename_->setText(QString::fromStdString(itemName(name)));
  rename_->selectAll();
  rename_->show();
  rename_->raise();
  rename_->setFocus();
}

bool N_Patch::eventFilter(QObject* watched, QEvent* event) {
  if (watched == rename_ && event->type() == QEvent::FocusOut) rename_->hide();
  return EditorWindow::eventFilter(watched, event);
}

}  // namespace quillon
