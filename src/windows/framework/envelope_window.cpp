/*
 * Builds the envelope editing window and the thumbnails for the tone panels. Graph drags and the
 * two group sliders never set parameters directly. Instead they set the per-value sliders found by
 * offset, and each edit then reaches edited, which repaints the graph. A group slider takes a
 * snapshot of every value and of its own position when pressed, and each later move shifts all
 * values from that snapshot. Thumbnails are redrawn through ShowEnvelope when a handle is dropped,
 * a slider is released or the window is deactivated, and they also repaint on action::Envelope
 * notices for their kind.
 */
#include "windows/framework/envelope_window.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/envelope_view.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"

namespace quillon {
namespace {

// A group slider: reports which button pressed it.
class GroupSliderControl final : public QSlider {
 public:
  GroupSliderControl(Qt::Orientation o, QWidget* parent) : QSlider(o, parent) {}
  std::function<void(bool right)> pressed;

 protected:
  // The callback runs before QSlider handles the press, so pressGroup records the values before a
  // groove click changes the slider's value and starts moveGroup.
  void mousePressEvent(QMouseEvent* event) override {
    if (pressed) pressed(event->button() == Qt::RightButton);
    QSlider::mousePressEvent(event);
  }
};

// Decides which layout envelopeValueAt reads and which edit mode the thumbnail redraw needs.
bool isRhythm(EnvelopeKind kind) {
  return kind == EnvelopeKind::kRhythmPitch || kind == EnvelopeKind::kRhythmTvf ||
         kind == EnvelopeKind::kRhythmTva;
}

}  // namespace

void EnvelopePictures::update() {
  for (EnvelopeThumb* t : thumbs) {
    // A slot stays null when addEnvelopePictures skipped that envelope.
    if (t != nullptr) t->update();
  }
}

EnvelopePictures addEnvelopePictures(EditorWindow& window, std::array<int, 3> firstOffsets,
                                     std::array<EnvelopeKind, 3> kinds,
                                     std::function<void(int envelope)> open) {
  static const char* const kButtons[] = {"Pitch Env", "TVF Env", "TVA Env"};
  EnvelopePictures pictures;
  for (std::size_t e = 0; e < 3; ++e) {
    const BoundRow* first = window.row(firstOffsets[e]);
    if (first == nullptr || first->caption == nullptr) continue;
    // The picture goes into the box holding the caption of the group's first row. The cast assumes
    // that box uses a QGridLayout.
    QWidget* box = first->caption->parentWidget();
    auto* layout = static_cast<QGridLayout*>(box->layout());
    auto* thumb = new EnvelopeThumb(window.ctx().params.envelopes(), kinds[e], box);
    thumb->setObjectName(QStringLiteral("EnvPic%1").arg(e));
    describeControl(thumb, QString::fromLatin1(kButtons[e]), ControlRole::kText);
    // Rows 100 and 101 put the picture and button below the group's own rows.
    layout->addWidget(thumb, 100, 0, 1, 2);
    auto* button = new QPushButton(QString::fromLatin1(kButtons[e]), box);
    button->setObjectName(QStringLiteral("TnEn%1").arg(4 + e));
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::TabFocus);
    const int which = static_cast<int>(e);
    // open and which are captured by value so the handler stays valid after this returns. Passing
    // the window as context ends the connection together with the window.
    QObject::connect(button, &QPushButton::clicked, &window, [open, which] { open(which); });
    layout->addWidget(button, 101, 0, 1, 2, Qt::AlignLeft);
    pictures.thumbs[e] = thumb;
    pictures.buttons[e] = button;
  }
  // The array is copied so the lambda does not point at the local `pictures`. The kind is compared
  // as an int with the action's kind.
  const auto thumbs = pictures.thumbs;
  window.ctx().views.onAction<action::Envelope>(&window, [thumbs](const action::Envelope& a) {
    for (EnvelopeThumb* t : thumbs) {
      if (t != nullptr && static_cast<int>(t->kind()) == a.kind) t->update();
    }
  });
  return pictures;
}

EnvelopeWindow::EnvelopeWindow(WindowContext& context, WindowSpec spec, EnvelopeKind kind,
                               QWidget* parent)
    : EditorWindow(context, std::move(spec), parent), kind_(kind) {
  QWidget* box = addBox({}, 2, 0, 1, 2);
  auto* layout = new QGridLayout(box);
  layout->setContentsMargins(0, 0, 0, 0);
  graph_ = new EnvelopeGraph(context.params.envelopes(), kind, box);
  graph_->setMinimumHeight(twips(this, 2400));
  layout->addWidget(graph_, 0, 0);
  // Time i belongs to handle i + 1, so handle 0 never moves a time, while level i belongs to
  // handle i. The null checks skip a value that has no slider.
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
  describeControl(graph_, QStringLiteral("Envelope"), ControlRole::kText);

  auto* time = new GroupSliderControl(Qt::Horizontal, box);
  auto* level = new GroupSliderControl(Qt::Vertical, box);
  describeControl(time, QStringLiteral("Group Time Slider"), ControlRole::kSlider);
  describeControl(level, QStringLiteral("Group Level Slider"), ControlRole::kSlider);
  time->setObjectName(QStringLiteral("HSlider1"));
  time->setToolTip(QStringLiteral("Group Time Slider"));
  // Both group sliders span 0-127, the same range as the values they move.
  time->setRange(0, 127);
  time->setFocusPolicy(Qt::StrongFocus);
  level->setObjectName(QStringLiteral("VSlider1"));
  level->setToolTip(QStringLiteral("Group Level Slider"));
  level->setRange(0, 127);
  level->setFocusPolicy(Qt::StrongFocus);
  layout->addWidget(level, 0, 1);
  layout->addWidget(time, 1, 0);
  layout->addWidget(new QLabel(QStringLiteral("Group Time / Level"), box), 2, 0, 1, 2,
                    Qt::AlignLeft);
  time->pressed = [this](bool right) { pressGroup(false, right); };
  level->pressed = [this](bool right) { pressGroup(true, right); };
  // valueChanged also fires for keyboard moves, which never reach pressGroup. So moveGroup takes
  // its own snapshot when none has been kept yet.
  connect(time, &QSlider::valueChanged, this, [this](int v) { moveGroup(false, v); });
  connect(level, &QSlider::valueChanged, this, [this](int v) { moveGroup(true, v); });
  connect(time, &QSlider::sliderReleased, this, [this] { redrawThumbnail(); });
  connect(level, &QSlider::sliderReleased, this, [this] { redrawThumbnail(); });
  groupTime_ = time;
  groupLevel_ = level;

  context.views.onAction<action::Envelope>(this, [this](const action::Envelope& a) {
    // Only notices for this window's kind repaint the graph.
    if (a.kind == static_cast<int>(kind_)) graph_->update();
  });
}

int EnvelopeWindow::timeOffset(int i) const {
  // Time i (0-3) maps to times + i, so i 2 gives times + 2. Anything else gives -1.
  if (i < 0 || i > 3) return -1;
  return envelopeSource(kind_).times + i;
}

int EnvelopeWindow::levelOffset(int i) const {
  const EnvelopeSource& s = envelopeSource(kind_);
  // Levels are stored from firstLevel on. For example, with firstLevel 1 and levelCount 3, i 1-3
  // are valid and i 2 gives levels + 1, while i 0 and 4 give -1.
  if (i < s.firstLevel || i >= s.firstLevel + s.levelCount) return -1;
  return s.levels + i - s.firstLevel;
}

bool EnvelopeWindow::isEnvelopeValue(int offset) const {
  const auto v = envelopeValueAt(isRhythm(kind_), offset);
  // True only if the offset is an envelope value of this window's own kind.
  return v && v->kind == kind_;
}

void EnvelopeWindow::pressGroup(bool levels, bool rightButton) {
  QSlider* group = levels ? groupLevel_ : groupTime_;
  Remembered& r = remembered_[levels ? 1 : 0];
  const int count = levels ? 5 : 4;
  // With the right button, every value is first set to the group position, so the snapshot that
  // follows holds equal values.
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
    // A value with no slider is remembered as 0.
    r.values[static_cast<std::size_t>(i)] = s != nullptr ? s->value() : 0;
  }
  r.group = group->value();
  r.set = true;
}

void EnvelopeWindow::moveGroup(bool levels, int value) {
  Remembered& r = remembered_[levels ? 1 : 0];
  // The snapshot stays fixed for the whole drag. Each value is recomputed from it with
  // groupShifted instead of from its last shifted value, so repeated moves do not pile up.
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
  // Clearing the snapshots makes the next group move re-read the newly filled values instead of
  // shifting old ones.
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
  // The tone panel's picture of this envelope, in the view that shows it.
  const Mode mode = ctx().session.edit.EditMode;
  // Returns without redrawing when the session is in the other edit mode (patch for a rhythm
  // envelope, or the reverse).
  if (mode != (isRhythm(kind_) ? Mode::kRhythm : Mode::kPatch)) return;
  ctx().params.ShowEnvelope(kind_);
}

}  // namespace quillon
