#include "windows/patch/patch_tools.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QVBoxLayout>

#include "app/application.h"
#include "app/look.h"
#include "banks/wave_select.h"
#include "params/string_tables.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_view.h"

namespace quillon {
namespace {

using A = Arrange;
constexpr BlockId kCommon = BlockId::kCommon;
constexpr BlockId kTone = BlockId::kTone;

WindowSpec toneWindow(std::string_view name, std::string_view title, std::vector<Group> groups) {
  WindowSpec s;
  s.name = name;
  s.title = title;
  s.caption = CaptionForm::kTone;
  s.toneTabs = true;
  s.asks = kTone;
  s.groups = std::move(groups);
  return s;
}

WindowSpec commonWindow(std::string_view name, std::string_view title, std::vector<Group> groups) {
  WindowSpec s;
  s.name = name;
  s.title = title;
  s.caption = CaptionForm::kPatch;
  s.groups = std::move(groups);
  return s;
}

// A group slider: reports which button pressed it.
class GroupSliderControl final : public QSlider {
 public:
  GroupSliderControl(Qt::Orientation o, QWidget* parent) : QSlider(o, parent) {}
  std::function<void(bool right)> pressed;

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    if (pressed) pressed(event->button() == Qt::RightButton);
    QSlider::mousePressEvent(event);
  }
};

}  // namespace

WindowSpec patchToolSpec(std::string_view name) {
  if (name == "F_ComOut") {
    return commonWindow(name, "Patch Common Output",
                        {
                            {"", kCommon, 13, 13, A::kRows, 0, 0},
                            {"", kCommon, 15, 16, A::kRows, 1, 0},
                            {"Tuning", kCommon, 17, 21, A::kRows, 2, 0},
                            {"Pitch Bend Range", kCommon, 41, 42, A::kRows, 3, 0},
                            {"", kCommon, 22, 24, A::kRows, 0, 1},
                            {"", kCommon, 25, 29, A::kRows, 1, 1},
                            {"", kCommon, 30, 33, A::kRows, 3, 1},
                            {"", kCommon, 14, 14, A::kColumns, 0, 2},
                            {"Modify Offset", kCommon, 34, 38, A::kRows, 2, 2},
                            {"", kCommon, 39, 40, A::kRows, 3, 2},
                        });
  }
  if (name == "F_PchMatrix") {
    return commonWindow(name, "Patch Matrix Control",
                        {
                            {"Matrix 1", kCommon, 43, 51, A::kRows, 0, 0},
                            {"Matrix 2", kCommon, 52, 60, A::kRows, 0, 1},
                            {"Matrix 3", kCommon, 61, 69, A::kRows, 1, 0},
                            {"Matrix 4", kCommon, 70, 78, A::kRows, 1, 1},
                        });
  }
  if (name == "E_TonePar") {
    return toneWindow(name, "Patch Tone Parameters",
                      {
                          {"", kTone, 0, 0, A::kColumns, 0, 0},
                          {"", kTone, 1, 17, A::kRows, 0, 1},
                          {"Wave", kTone, 52, 57, A::kRows, 1, 1},
                      });
  }
  if (name == "E_Send") {
    return toneWindow(name, "Sends and Receive",
                      {
                          {"Send Levels", kTone, 12, 16, A::kRows, 0, 0},
                          {"Receive Filters", kTone, 18, 22, A::kRows, 0, 1},
                      });
  }
  if (name == "E_CntSw") {
    WindowSpec s = toneWindow(name, "Control Switches",
                              {
                                  {"Control 1", kTone, 23, 26, A::kRows, 0, 0},
                                  {"Control 2", kTone, 27, 30, A::kRows, 0, 1},
                                  {"Control 3", kTone, 31, 34, A::kRows, 1, 0},
                                  {"Control 4", kTone, 35, 38, A::kRows, 1, 1},
                              });
    // The switches are set with their sliders; their value labels do not react to clicks.
    for (int n = 23; n <= 38; ++n) s.quiet.push_back(n);
    return s;
  }
  if (name == "E_LFO") {
    return toneWindow(name, "LFO ",
                      {
                          {"LFO 1", kTone, 109, 122, A::kRows, 0, 0},
                          {"LFO 2", kTone, 123, 136, A::kRows, 0, 1},
                      });
  }
  if (name == "E_PIT") {
    return toneWindow(name, "Pitch Envelope",
                      {
                          {"", kTone, 58, 62, A::kRows, 0, 0},
                          {"", kTone, 63, 66, A::kRows, 1, 0},
                          {"", kTone, 67, 71, A::kColumns, 0, 1},
                      });
  }
  if (name == "E_TVF") {
    return toneWindow(name, "TVF Envelope",
                      {
                          {"", kTone, 72, 84, A::kRows, 0, 0},
                          {"", kTone, 85, 88, A::kRows, 1, 0},
                          {"", kTone, 89, 93, A::kColumns, 0, 1},
                      });
  }
  if (name == "E_TVA") {
    return toneWindow(name, "TVA Envelope",
                      {
                          {"", kTone, 94, 101, A::kRows, 0, 0},
                          {"", kTone, 102, 105, A::kRows, 1, 0},
                          {"", kTone, 106, 108, A::kColumns, 0, 1},
                      });
  }
  if (name == "G_Split") {
    WindowSpec s;
    s.name = name;
    s.title = "Split Key";
    s.caption = CaptionForm::kSplitKey;
    s.groups = {
        {"", BlockId::kSplitKey, 0, 0, A::kRows, 1, 0},
        {"", BlockId::kSplitKey, 4, 11, A::kRows, 2, 0},
    };
    return s;
  }
  return {};
}

EditorWindow* makePatchToolWindow(Application& app, std::string_view name, QWidget* parent) {
  if (name == "E_PIT") return new EnvelopeWindow(app, name, EnvelopeKind::kPatchPitch, parent);
  if (name == "E_TVF") return new EnvelopeWindow(app, name, EnvelopeKind::kPatchTvf, parent);
  if (name == "E_TVA") return new EnvelopeWindow(app, name, EnvelopeKind::kPatchTva, parent);
  if (name == "G_Split") return new SplitKeyWindow(app, parent);
  WindowSpec spec = patchToolSpec(name);
  if (spec.name.empty()) return nullptr;
  return new EditorWindow(app, std::move(spec), parent);
}

// ---------------------------------------------------------------------------------------------
// The envelope windows.

EnvelopeWindow::EnvelopeWindow(Application& app, std::string_view name, EnvelopeKind kind,
                               QWidget* parent)
    : EditorWindow(app, patchToolSpec(name), parent), kind_(kind) {
  QWidget* box = addBox({}, 2, 0, 1, 2);
  auto* layout = new QGridLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  graph_ = new EnvelopeGraph(app.params.envelopes(), kind, box);
  graph_->setMinimumHeight(twips(this, 2400));
  layout->addWidget(graph_, 0, 0);
  graph_->moved = [this](int handle, const HandleMove& move) {
    // The values go to the sliders, whose change events set the parameters.
    if (move.time && handle >= 1) {
      if (QSlider* s = slider(timeOffset(handle - 1))) s->setValue(*move.time);
    }
    if (move.level) {
      if (QSlider* s = slider(levelOffset(handle))) s->setValue(*move.level);
    }
  };
  graph_->dropped = [this] { redrawThumbnail(); };

  auto* time = new GroupSliderControl(Qt::Horizontal, box);
  time->setObjectName(QStringLiteral("HSlider1"));
  time->setToolTip(QStringLiteral("Group Time Slider"));
  time->setRange(0, 127);
  auto* level = new GroupSliderControl(Qt::Vertical, box);
  level->setObjectName(QStringLiteral("VSlider1"));
  level->setToolTip(QStringLiteral("Group Level Slider"));
  level->setRange(0, 127);
  layout->addWidget(level, 0, 1);
  layout->addWidget(time, 1, 0);
  auto* groupCaption = new QLabel(QStringLiteral("Group Time / Level"), box);
  layout->addWidget(groupCaption, 2, 0, 1, 2, Qt::AlignLeft);
  time->pressed = [this](bool right) { pressGroup(false, right); };
  level->pressed = [this](bool right) { pressGroup(true, right); };
  connect(time, &QSlider::valueChanged, this, [this](int v) { moveGroup(false, v); });
  connect(level, &QSlider::valueChanged, this, [this](int v) { moveGroup(true, v); });
  connect(time, &QSlider::sliderReleased, this, [this] { redrawThumbnail(); });
  connect(level, &QSlider::sliderReleased, this, [this] { redrawThumbnail(); });
  groupTime_ = time;
  groupLevel_ = level;

  app.views.onAction(Action::kEnvelope, this, [this](const WindowAction& a) {
    if (a.a == static_cast<int>(kind_)) graph_->update();
  });
}

int EnvelopeWindow::timeOffset(int i) const {
  if (i < 0 || i > 3) return -1;
  return envelopeSource(kind_).times + i;
}

int EnvelopeWindow::levelOffset(int i) const {
  const EnvelopeSource& s = envelopeSource(kind_);
  if (i < s.firstLevel || i >= s.firstLevel + s.levelCount) return -1;
  return s.levels + i - s.firstLevel;
}

bool EnvelopeWindow::isEnvelopeValue(int offset) const {
  const auto v = envelopeValueAt(false, offset);
  return v && v->kind == kind_;
}

void EnvelopeWindow::pressGroup(bool levels, bool rightButton) {
  QSlider* group = levels ? groupLevel_ : groupTime_;
  Remembered& r = remembered_[levels ? 1 : 0];
  const int count = levels ? 5 : 4;
  if (rightButton) {
    // The right button first sets every value to the group slider's.
    for (int i = 0; i < count; ++i) {
      const int offset = levels ? levelOffset(i) : timeOffset(i);
      if (QSlider* s = slider(offset)) s->setValue(group->value());
    }
  }
  for (int i = 0; i < count; ++i) {
    const int offset = levels ? levelOffset(i) : timeOffset(i);
    const QSlider* s = slider(offset);
    r.values[static_cast<std::size_t>(i)] = s != nullptr ? s->value() : 0;
  }
  r.group = group->value();
  r.set = true;
}

void EnvelopeWindow::moveGroup(bool levels, int value) {
  Remembered& r = remembered_[levels ? 1 : 0];
  if (!r.set) pressGroup(levels, false);
  const int count = levels ? 5 : 4;
  for (int i = 0; i < count; ++i) {
    const int offset = levels ? levelOffset(i) : timeOffset(i);
    if (QSlider* s = slider(offset)) {
      s->setValue(groupShifted(r.values[static_cast<std::size_t>(i)], r.group, value));
    }
  }
}

void EnvelopeWindow::afterFill() {
  remembered_ = {};
  graph_->update();
}

void EnvelopeWindow::edited(BlockId, int offset) {
  if (isEnvelopeValue(offset)) graph_->update();
}

void EnvelopeWindow::sliderReleased(BlockId, int offset) {
  if (isEnvelopeValue(offset)) redrawThumbnail();
}

void EnvelopeWindow::deactivated() {
  redrawThumbnail();
}

void EnvelopeWindow::redrawThumbnail() {
  // The tone panel's picture of this envelope, in the Patches view.
  if (app().session.edit.EditMode != Mode::kPatch) return;
  app().views.windowAction(WindowAction(Action::kEnvelope, static_cast<int>(kind_)));
}

// ---------------------------------------------------------------------------------------------
// The split-key window.

SplitKeyWindow::SplitKeyWindow(Application& app, QWidget* parent)
    : EditorWindow(app, patchToolSpec("G_Split"), parent) {
  QWidget* box = addBox({}, 0, 0);
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  toneNum_ = new QLabel(box);
  toneNum_->setObjectName(QStringLiteral("ToneNum"));
  toneNum_->setStyleSheet(QStringLiteral("color: #ffff00; font-weight: bold;"));
  waveName_ = new QLabel(box);
  waveName_->setObjectName(QStringLiteral("WaveName"));
  waveName_->setStyleSheet(QStringLiteral("color: #00e5ee;"));
  row->addWidget(toneNum_);
  row->addStretch(1);
  row->addWidget(waveName_);
  if (ClickLabel* v = valueLabel(0)) v->setToolTip(QStringLiteral("Sample Select"));
  if (ClickLabel* v = valueLabel(11)) v->setToolTip(QStringLiteral("Patch Output Assign"));
  bindOwn(BlockId::kSplitKey, 0, waveName_, [this](int v, std::string_view, bool) {
    waveName_->setText(
        QString::fromStdString(waveEntry(wave_group::kSample, 0, v, this->app().catalogue.get())));
  });
}

void SplitKeyWindow::afterFill() {
  const int note = app().session.edit.CurSplitKey + 21;
  toneNum_->setText(QStringLiteral("%1: %2").arg(note).arg(
      QString::fromStdString(std::string(listText(TextList::kNoteNames, note + 1)))));
  // The slider covers the split-key wave list.
  if (QSlider* s = slider(0)) {
    const int count = waveCount(wave_group::kSample, 0, nullptr);
    s->setMaximum(std::max(0, count - 1));
  }
  const int sample = app().params.valueAt(ref(), 0);
  waveName_->setText(
      QString::fromStdString(waveEntry(wave_group::kSample, 0, sample, app().catalogue.get())));
}

bool SplitKeyWindow::valueClicked(BlockId, int offset, QPoint) {
  if (offset != 0) return false;
  openWaveSelector(app(), WaveTarget::kSplitKey, 0);
  return true;
}

}  // namespace quillon
