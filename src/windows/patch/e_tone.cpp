#include "windows/patch/e_tone.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "app/application.h"
#include "app/look.h"
#include "banks/wave_select.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_view.h"
#include "windows/main/amain.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kTone = BlockId::kTone;

// The nine groups: their first offset, their tool-window code.
constexpr std::array<std::pair<int, int>, 9> kGroups{{
    {52, 12},   // "Wave"
    {12, 20},   // "Send Level"
    {18, 21},   // "Receive"
    {23, 22},   // "Control Switch"
    {58, 40},   // "Pitch Envelope"
    {72, 41},   // "TVF Envelope"
    {94, 42},   // "TVA Envelope"
    {109, 30},  // "LFO 1"
    {123, 31},  // "LFO 2"
}};

WindowSpec toneSpec() {
  WindowSpec s;
  s.name = "E_Tone";
  s.title = "Patch Tone";
  s.toneTabs = true;
  s.asks = kTone;
  s.groups = {
      {"Tone", kTone, 0, 10, A::kCells, 0, 0},
      {"", kTone, 17, 17, A::kCells, 1, 0},
      {"Send Level", kTone, 12, 16, A::kCells, 2, 0},
      {"Receive", kTone, 18, 22, A::kCells, 3, 0},
      {"Wave", kTone, 52, 57, A::kCells, 0, 1},
      {"Control Switch", kTone, 23, 38, A::kCells, 1, 1, 2},
      {"LFO 1", kTone, 109, 122, A::kCells, 2, 1},
      {"Pitch Envelope", kTone, 58, 71, A::kCells, 0, 2},
      {"TVA Envelope", kTone, 94, 108, A::kCells, 1, 2},
      {"TVF Envelope", kTone, 72, 93, A::kCells, 0, 3},
      {"LFO 2", kTone, 123, 136, A::kCells, 1, 3},
  };
  return s;
}

// A click on a group box (its title: the group label) opens the group's tool window.
class GroupClick final : public QObject {
 public:
  GroupClick(QObject* parent, std::function<void()> open)
      : QObject(parent), open_(std::move(open)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      open_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> open_;
};

}  // namespace

int E_Tone::toolCodeOf(int offset) {
  auto in = [offset](int lo, int hi) { return offset >= lo && offset <= hi; };
  if (in(0, 10) || in(52, 57)) return 12;
  if (in(12, 16)) return 20;
  if (in(18, 22)) return 21;
  if (in(23, 38)) return 22;
  if (in(58, 71)) return 40;
  if (in(72, 93)) return 41;
  if (in(94, 108)) return 42;
  if (in(109, 122)) return 30;
  if (in(123, 136)) return 31;
  return -1;
}

E_Tone::E_Tone(Application& app, QWidget* parent) : EditorWindow(app, toneSpec(), parent) {
  setAutoFillBackground(true);
  toneNo_ = new QLabel(this);
  toneNo_->setObjectName(QStringLiteral("ToneNo"));
  toneNo_->setStyleSheet(QStringLiteral("color: #ffff00; font-weight: bold;"));
  if (tabRow() != nullptr) tabRow()->insertWidget(0, toneNo_);

  // The wave display under the "Wave" group's rows.
  if (const BoundRow* gain = row(52)) {
    auto* box = gain->caption->parentWidget();
    auto* layout = static_cast<QGridLayout*>(box->layout());
    static const char* const kCaptions[] = {"Group", "Group ID", "Number L (mono)", "Number R"};
    static const int kOffsets[] = {39, 40, 44, 48};
    for (int i = 0; i < 4; ++i) {
      auto* caption = new ClickLabel(box, QString::fromLatin1(kCaptions[i]));
      caption->setObjectName(QStringLiteral("TPl%1").arg(kOffsets[i]));
      auto* value = new ClickLabel(box);
      value->setObjectName(QStringLiteral("TPv%1").arg(kOffsets[i]));
      value->setStyleSheet(QStringLiteral("color: #00e5ee;"));
      if (i >= 2) {
        const int side = i - 2;
        auto open = [this, side](QPoint) {
          openWaveSelector(this->app(), WaveTarget::kTone, side);
        };
        caption->clicked = open;
        value->clicked = open;
      }
      layout->addWidget(caption, 100 + i, 0);
      layout->addWidget(value, 100 + i, 1, Qt::AlignLeft);
      wave_[static_cast<std::size_t>(i)] = value;
    }
  }
  // Listen for the wave fields of the tone shown.
  app.views.listenAll(this, [this](const BlockRef& r, Refresh how) {
    if (how == Refresh::kWave && r == refFor(BlockId::kTone) && isVisible()) showWave();
  });

  // The envelope pictures and their buttons in the envelope groups.
  static const EnvelopeKind kKinds[] = {EnvelopeKind::kPatchPitch, EnvelopeKind::kPatchTvf,
                                        EnvelopeKind::kPatchTva};
  static const char* const kButtons[] = {"Pitch Env", "TVF Env", "TVA Env"};
  for (int e = 0; e < 3; ++e) {
    const BoundRow* first = row(kGroups[static_cast<std::size_t>(4 + e)].first);
    if (first == nullptr) continue;
    auto* box = first->caption->parentWidget();
    auto* layout = static_cast<QGridLayout*>(box->layout());
    auto* thumb = new EnvelopeThumb(app.params.envelopes(), kKinds[e], box);
    thumb->setObjectName(QStringLiteral("EnvPic%1").arg(e));
    layout->addWidget(thumb, 100, 0, 1, 2);
    thumbs_[static_cast<std::size_t>(e)] = thumb;
    auto* button = new QPushButton(QString::fromLatin1(kButtons[e]), box);
    button->setObjectName(QStringLiteral("TnEn%1").arg(4 + e));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    connect(button, &QPushButton::clicked, this, [this, e] { openGroup(4 + e); });
    layout->addWidget(button, 101, 0, 1, 2, Qt::AlignLeft);
    buttons_[static_cast<std::size_t>(e)] = button;
  }
  app.views.onAction(Action::kEnvelope, this, [this](const WindowAction& a) {
    for (EnvelopeThumb* t : thumbs_) {
      if (t != nullptr && static_cast<int>(t->kind()) == a.a) t->update();
    }
  });

  for (std::size_t g = 0; g < kGroups.size(); ++g) {
    const BoundRow* first = row(kGroups[g].first);
    if (first == nullptr) continue;
    QWidget* box = first->caption->parentWidget();
    groupBoxes_[g] = box;
    box->setObjectName(QStringLiteral("Tn_G%1").arg(g));
    box->installEventFilter(new GroupClick(box, [this, g] { openGroup(static_cast<int>(g)); }));
  }
  // A patch of four tones is chosen: the tabs show tone 1.
  app.views.onAction(Action::kPatchType, this, [this](const WindowAction& a) {
    if (a.a == 0 && isVisible()) fill();
  });
}

void E_Tone::afterFill() {
  toneNo_->setText(QStringLiteral("TONE %1").arg(app().session.edit.CurTone + 1));
  showWave();
  for (EnvelopeThumb* t : thumbs_) {
    if (t != nullptr) t->update();
  }
}

void E_Tone::showWave() {
  const WaveFields w = currentWave(app().params, WaveTarget::kTone, app().session.edit.CurTone);
  const WaveTexts t = waveTexts(w, app().catalogue.get());
  const std::string* texts[] = {&t.group, &t.groupId, &t.left, &t.right};
  for (std::size_t i = 0; i < 4; ++i) {
    if (wave_[i] != nullptr) wave_[i]->setText(QString::fromStdString(*texts[i]));
  }
}

void E_Tone::openTool(int code) {
  if (code < 0) return;
  if (AMAIN* main = app().mainWindow()) main->patchToolSwitch(code);
}

void E_Tone::openGroup(int g) {
  if (g < 0 || g > 8) return;
  openTool(kGroups[static_cast<std::size_t>(g)].second);
}

bool E_Tone::valueClicked(BlockId, int offset, QPoint global) {
  if (offset == 17) {
    popupList(this, "OutAss", global, [this](int v) { edit(BlockId::kTone, 17, v); }, {13});
    return true;
  }
  openTool(toolCodeOf(offset));
  return true;
}

void E_Tone::captionClicked(BlockId block, int offset, QPoint global) {
  if (offset == 17) {
    valueClicked(block, offset, global);
    return;
  }
  openTool(toolCodeOf(offset));
}

}  // namespace quillon
