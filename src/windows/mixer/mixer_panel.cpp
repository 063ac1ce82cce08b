/*
 * Builds the mixer's three faces and shows the one that matches the edit mode. Choosing a list row
 * rebinds each strip, through ctx_.views, to that row's parameter of its tone, wave or part. The
 * bound callback writes each value to the strip's label, and to the slider unless
 * session.edit.MixerDrag is set. User moves go to mixer_.stripChanged, and apply holds MixerDrag
 * true around that call. The group slider drives mixer_ through pressGroup, MoveGroup and
 * releaseGroup in that order. Each face's open state is written to session.windows.
 */
#include "windows/mixer/mixer_panel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QVBoxLayout>

#include "device/session.h"
#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {
namespace {

// Both arrays are indexed by index(f): entry 0 serves the tone face, 1 the wave (rhythm) face and
// 2 the part face.
constexpr std::array<WindowId, 3> kFaceIds{WindowId::MixerT, WindowId::MixerR, WindowId::MixerP};
constexpr std::array<const char*, 3> kStripNames{"Tone", "Wave", "Part"};

// A string_view need not end in a zero, so its size is passed explicitly.
QString qtext(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

MixerPanel::MixerPanel(WindowContext& context, QWidget* parent)
    : QWidget(parent), ctx_(context), mixer_(context.params.mixer()) {
  setObjectName(QStringLiteral("Mixer"));
  setAutoFillBackground(true);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(4, 4, 4, 4);
  // Part strips number kPartStrips; the tone and wave faces have four each, which strips4 and
  // placeStrips rely on. The layout stacks the faces in faces_ order, and build hides each one, so
  // no face shows until showFace runs.
  build(MixerFace::kPart, kPartStrips);
  build(MixerFace::kTone, 4);
  build(MixerFace::kRhythm, 4);
  for (const Face& f : faces_) stack->addWidget(f.widget);
  // The part rows are there from the start; the tone and rhythm rows when their face shows.
  mixer_.buildPartRows();
  fillRows(MixerFace::kPart);
  ctx_.playerKeys().attach(this);
  // A new part, tone or rhythm key: the strips show the chosen row of the new one.
  ctx_.views.onAction<action::EditContextChanged>(
      this, [this](const action::EditContextChanged& a) {
        // A hidden panel ignores the change; showFace selects the row again when the panel shows.
        // Only the tone and wave faces are refreshed here.
        if (!isVisible()) return;
        if (a.selector == Selector::kRhythmKey || a.selector == Selector::kPart) {
          for (MixerFace f : {MixerFace::kTone, MixerFace::kRhythm}) {
            if (const auto row = mixer_.selectedRow(f)) selectRow(f, *row);
          }
        }
      });
  hide();
}

void MixerPanel::build(MixerFace f, int strips) {
  Face& face = faces_[index(f)];
  face.widget = new QWidget(this);
  face.widget->setObjectName(qtext(windowName(kFaceIds[index(f)])));
  auto* row = new QHBoxLayout(face.widget);
  row->setContentsMargins(0, 0, 0, 0);
  face.list = new QListWidget(face.widget);
  face.list->setObjectName(f == MixerFace::kPart   ? QStringLiteral("MXGrid")
                           : f == MixerFace::kTone ? QStringLiteral("TNGrid")
                                                   : QStringLiteral("RNGrid"));
  face.list->setAccessibleName(QStringLiteral("Mixer rows"));
  face.list->setFixedWidth(twips(this, f == MixerFace::kPart ? 2000 : 2600));
  face.list->setStyleSheet(
      QStringLiteral("QListWidget { background-color: #000000; color: #ffe0c0; }"
                     "QListWidget::item:selected { background-color: #502800; color: #00ffff; }"));
  // fillRows and selectRow block this list's signals, so their own row changes never come back
  // here.
  QObject::connect(face.list, &QListWidget::currentRowChanged, this,
                   [this, f](int r) { selectRow(f, r); });
  row->addWidget(face.list);
  const QString kind = QString::fromLatin1(kStripNames[index(f)]);
  for (int n = 0; n < strips; ++n) {
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* number = new QLabel(QString::number(n + 1), face.widget);
    number->setAlignment(Qt::AlignCenter);
    auto* slider = new QSlider(Qt::Vertical, face.widget);
    slider->setMinimumHeight(twips(this, 2000));
    slider->setFocusPolicy(Qt::StrongFocus);
    auto* value = new ClickLabel(face.widget);
    value->setAlignment(Qt::AlignCenter);
    value->setMinimumWidth(twips(this, f == MixerFace::kPart ? 330 : 700));
    value->setKeyboardReachable(true);
    describeControl(slider, QStringLiteral("%1 %2").arg(kind).arg(n + 1), ControlRole::kSlider,
                    value);
    describeControl(value, QStringLiteral("%1 %2 value").arg(kind).arg(n + 1),
                    ControlRole::kButton);
    column->addWidget(number, 0, Qt::AlignHCenter);
    column->addWidget(slider, 1, Qt::AlignHCenter);
    column->addWidget(value, 0, Qt::AlignHCenter);
    row->addLayout(column);
    if (f != MixerFace::kPart) {
      row->addSpacing(twips(this, 260));
    }
    // A drag of a tone or wave strip is applied as it goes; a part strip when it is let go. A
    // step of the wheel or the arrow keys is applied at once.
    QObject::connect(slider, &QSlider::valueChanged, this,
                     [this, f, n](int v) { mixer_.stripChanged(f, n, v); });
    QObject::connect(slider, &QSlider::sliderPressed, this, [this, f] {
      if (f != MixerFace::kPart) ctx_.session.edit.MixerDrag = true;
    });
    QObject::connect(slider, &QSlider::sliderReleased, this,
                     [this, f, n, slider] { apply(f, n, slider->value()); });
    QObject::connect(slider, &QSlider::actionTriggered, this, [this, f, n, slider](int a) {
      // Drags are handled by press and release. actionTriggered fires before the value is set, so
      // the new position is read from sliderPosition.
      if (a == QAbstractSlider::SliderMove || a == QAbstractSlider::SliderNoAction) return;
      apply(f, n, slider->sliderPosition());
    });
    // The cycled value is set with signals blocked, so valueChanged does not pass it to the mixer
    // a second time; apply sends it once.
    value->clicked = [this, f, n, slider](QPoint) {
      const int next = valueCycle(slider->value(), slider->minimum(), slider->maximum());
      {
        const QSignalBlocker blocker(slider);
        slider->setValue(next);
      }
      apply(f, n, next);
    };
    face.numbers.push_back(number);
    face.strips.push_back(slider);
    face.values.push_back(value);
  }
  if (f != MixerFace::kPart) {
    face.group = new QSlider(Qt::Vertical, face.widget);
    face.group->setObjectName(QStringLiteral("PTMix%1").arg(f == MixerFace::kTone ? 0 : 1));
    face.group->setMinimumHeight(twips(this, 2000));
    face.group->setFocusPolicy(Qt::StrongFocus);
    describeControl(face.group, QStringLiteral("All four %1s").arg(kind.toLower()),
                    ControlRole::kSlider);
    // The filter catches right-button presses and releases (see eventFilter).
    face.group->installEventFilter(this);
    QSlider* group = face.group;
    auto strips4 = [this, f] {
      Mixer::Four four{};
      for (int i = 0; i < 4; ++i) four[static_cast<std::size_t>(i)] = strip(f, i)->value();
      return four;
    };
    QObject::connect(group, &QSlider::sliderPressed, this, [this, f, group, strips4] {
      // pressGroup may decline; when it answers, the four strips are moved with their signals
      // blocked, so no stripChanged is sent per strip.
      if (const auto placed = mixer_.pressGroup(f, strips4(), group->value(), false)) {
        placeStrips(f, *placed);
      }
    });
    QObject::connect(group, &QSlider::valueChanged, this, [this, f, group](int v) {
      // Only a mouse drag goes through here. A wheel or key step changes the value too, and is
      // handled whole by actionTriggered.
      if (!group->isSliderDown()) return;
      if (const auto moved = mixer_.MoveGroup(f, v)) placeStrips(f, *moved);
    });
    QObject::connect(group, &QSlider::sliderReleased, this, [this] { mixer_.releaseGroup(); });
    // The wheel and the arrow keys: one step is a press, a move and a release.
    QObject::connect(group, &QSlider::actionTriggered, this, [this, f, group, strips4](int a) {
      if (a == QAbstractSlider::SliderMove || a == QAbstractSlider::SliderNoAction) return;
      // If the press is declined, nothing moves and no release is sent.
      if (!mixer_.pressGroup(f, strips4(), group->value(), false)) return;
      if (const auto moved = mixer_.MoveGroup(f, group->sliderPosition())) placeStrips(f, *moved);
      mixer_.releaseGroup();
    });
    auto* column = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("All"), face.widget);
    column->addWidget(caption, 0, Qt::AlignHCenter);
    column->addWidget(face.group, 1, Qt::AlignHCenter);
    // The spacing matches a value label's height, so the group slider lines up with the strips
    // beside it.
    column->addSpacing(value(f, 0)->sizeHint().height());
    row->addLayout(column);
  }
  row->addStretch(1);
  face.widget->hide();
}

// Returns nullptr outside the face's strips; the callers in this file pass 0-3 on the tone and
// wave faces.
QSlider* MixerPanel::strip(MixerFace f, int n) const {
  const Face& face = faces_[index(f)];
  return n >= 0 && n < static_cast<int>(face.strips.size())
             ? face.strips[static_cast<std::size_t>(n)]
             : nullptr;
}

ClickLabel* MixerPanel::value(MixerFace f, int n) const {
  const Face& face = faces_[index(f)];
  return n >= 0 && n < static_cast<int>(face.values.size())
             ? face.values[static_cast<std::size_t>(n)]
             : nullptr;
}

// A list whose count already matches the rows is kept as it is, so the same count is taken to mean
// the same rows.
void MixerPanel::fillRows(MixerFace f) {
  QListWidget* list = faces_[index(f)].list;
  const auto& rows = mixer_.rows(f);
  if (list->count() == static_cast<int>(rows.size())) return;
  const QSignalBlocker blocker(list);
  list->clear();
  for (const MixRow& r : rows) list->addItem(qtext(r.text));
}

// Any mode other than performance or rhythm gets the tone face.
MixerFace MixerPanel::current() const {
  switch (ctx_.session.edit.EditMode) {
    case Mode::kPerformance:
      return MixerFace::kPart;
    case Mode::kRhythm:
      return MixerFace::kRhythm;
    default:
      return MixerFace::kTone;
  }
}

// Runs from showEvent. When the panel is hidden, it only records the closed states.
void MixerPanel::showFace() {
  if (isVisible()) {
    const MixerFace f = current();
    // Tone and wave rows are built the first time their face is shown.
    if (f == MixerFace::kTone && mixer_.rows(f).empty()) mixer_.buildToneRows();
    if (f == MixerFace::kRhythm && mixer_.rows(f).empty()) mixer_.buildRhythmRows();
    fillRows(f);
    for (MixerFace other : {MixerFace::kTone, MixerFace::kRhythm, MixerFace::kPart}) {
      faces_[index(other)].widget->setVisible(other == f);
    }
    // A 16-part module shows sixteen part strips.
    const int parts = ctx_.session.partCount();
    for (int p = 0; p < kPartStrips; ++p) {
      const bool shown = p < parts;
      const Face& face = faces_[index(MixerFace::kPart)];
      face.strips[static_cast<std::size_t>(p)]->setVisible(shown);
      face.numbers[static_cast<std::size_t>(p)]->setVisible(shown);
      face.values[static_cast<std::size_t>(p)]->setVisible(shown);
    }
    updateWinStates();
    // Without a saved row, setCurrentRow(0) is not blocked, so currentRowChanged runs selectRow
    // for row 0.
    if (const auto row = mixer_.selectedRow(f)) {
      selectRow(f, *row);
    } else if (faces_[index(f)].list->count() > 0) {
      faces_[index(f)].list->setCurrentRow(0);
    }
    adjustSize();
    // At the bottom of the part of the main window's frame in sight, over the panels.
    if (QWidget* frame = parentWidget()) {
      // An empty visible region (frame unshown or covered) falls back to the whole frame. For
      // example, area top 0, bottom 599 and panel height 200 gives y = 400. std::max keeps a
      // taller panel from starting above the top.
      const QRect seen = frame->visibleRegion().boundingRect();
      const QRect area = seen.isEmpty() ? frame->rect() : seen;
      move(area.left(), std::max(area.top(), area.bottom() + 1 - height()));
    }
    raise();
  } else {
    updateWinStates();
  }
}

void MixerPanel::updateWinStates() {
  for (MixerFace f : {MixerFace::kTone, MixerFace::kRhythm, MixerFace::kPart}) {
    // isVisibleTo(this) is true only for the face showFace left visible, so at most one face is
    // recorded open.
    const bool open = isVisible() && faces_[index(f)].widget->isVisibleTo(this);
    ctx_.session.windows.setWinState(kFaceIds[index(f)], open ? 1 : 0);
  }
}

// The strips are unbound first, so an out-of-range row leaves them bound to nothing.
void MixerPanel::selectRow(MixerFace f, int row) {
  Face& face = faces_[index(f)];
  const auto& rows = mixer_.rows(f);
  std::vector<QWidget*> strips(face.strips.begin(), face.strips.end());
  ctx_.views.unbind(strips);
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  const MixRow& r = rows[static_cast<std::size_t>(row)];
  const QString kind = QString::fromLatin1(kStripNames[index(f)]);
  auto range = [&r](QSlider* s) {
    const QSignalBlocker blocker(s);
    s->setRange(r.lowest, r.highest);
    s->setTickPosition(r.marks > 0 ? QSlider::TicksBothSides : QSlider::NoTicks);
    // For example, lowest 0, highest 127 and 5 marks give a tick every 31 and a page step of 15.
    // With zero marks there are no ticks; with one mark there is no tick interval.
    s->setTickInterval(r.marks > 1 ? std::max(1, (r.highest - r.lowest) / (r.marks - 1)) : 0);
    s->setPageStep(std::max(1, (r.highest - r.lowest) / 8));
  };
  for (std::size_t n = 0; n < face.strips.size(); ++n) {
    QSlider* s = face.strips[n];
    range(s);
    s->setAccessibleName(QStringLiteral("%1 %2 %3").arg(kind).arg(n + 1).arg(qtext(r.text)));
    BlockRef ref;
    std::size_t offset = static_cast<std::size_t>(r.offset);
    switch (f) {
      case MixerFace::kTone:
        ref = ctx_.params.patchBlock(BlockId::kTone, static_cast<int>(n));
        break;
      case MixerFace::kRhythm:
        ref = ctx_.params.rhythmBlock(BlockId::kRhythmTone, ctx_.session.edit.CurRhythmKey);
        // Every wave strip is bound to the block of the current rhythm key; only the offset
        // differs per wave.
        offset = static_cast<std::size_t>(rhythmWaveOffset(r.offset, static_cast<int>(n)));
        break;
      case MixerFace::kPart:
        ref = ParamEditor::perfBlock(BlockId::kPart, static_cast<int>(n));
        break;
    }
    ClickLabel* label = face.values[n];
    ctx_.views.bind(ref, offset, s, [this, s, label](int v, std::string_view text, bool move) {
      label->setText(qtext(text));
      // A strip under the mouse or the keys stays where the user holds it.
      if (move && !ctx_.session.edit.MixerDrag) {
        const QSignalBlocker blocker(s);
        s->setValue(v);
      }
    });
  }
  // The group slider takes the same range, so its values match the strips'.
  if (face.group != nullptr) range(face.group);
  switch (f) {
    case MixerFace::kTone:
      mixer_.SelectToneRow(row);
      break;
    case MixerFace::kRhythm:
      mixer_.SelectRhythmRow(row);
      break;
    case MixerFace::kPart:
      mixer_.SelectPartRow(row);
      break;
  }
  // The strips of parts the module lacks show their values but take no edits.
  const auto& shown = mixer_.strips(f);
  for (std::size_t n = 0; n < face.strips.size() && n < shown.size(); ++n) {
    face.strips[n]->setEnabled(shown[n].enabled);
    face.values[n]->setEnabled(shown[n].enabled);
  }
  // The list's signals are blocked so that syncing it does not re-enter selectRow.
  if (face.list->currentRow() != row) {
    const QSignalBlocker blocker(face.list);
    face.list->setCurrentRow(row);
  }
}

// MixerDrag is true during stripChanged, so the bound callback updates only the label and not this
// slider. It is then set to false rather than restored, which also ends a drag begun at
// sliderPressed.
void MixerPanel::apply(MixerFace f, int n, int value) {
  bool& drag = ctx_.session.edit.MixerDrag;
  drag = true;
  mixer_.stripChanged(f, n, value);
  drag = false;
}

void MixerPanel::placeStrips(MixerFace f, const Mixer::Four& values) {
  for (int i = 0; i < 4; ++i) {
    QSlider* s = strip(f, i);
    const QSignalBlocker blocker(s);
    s->setValue(values[static_cast<std::size_t>(i)]);
  }
}

void MixerPanel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  showFace();
}

void MixerPanel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  updateWinStates();
}

// Only right-button presses and releases on a group slider are taken, and returning true keeps
// them from the slider. Every other object and event passes on.
bool MixerPanel::eventFilter(QObject* watched, QEvent* event) {
  // The right button on a group slider first puts the four strips at its value.
  const auto type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) {
    return QWidget::eventFilter(watched, event);
  }
  if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) {
    return QWidget::eventFilter(watched, event);
  }
  for (MixerFace f : {MixerFace::kTone, MixerFace::kRhythm}) {
    QSlider* group = faces_[index(f)].group;
    if (watched != group) continue;
    if (type == QEvent::MouseButtonPress) {
      Mixer::Four four{};
      for (int i = 0; i < 4; ++i) four[static_cast<std::size_t>(i)] = strip(f, i)->value();
      // The final true tells pressGroup this press is the right-button one.
      if (const auto placed = mixer_.pressGroup(f, four, group->value(), true)) {
        placeStrips(f, *placed);
      }
    } else {
      mixer_.releaseGroup();
    }
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// The panel is built without a parent and handed to the host.
MixerPanel* loadMixer(WindowContext& context, WindowHost& host) {
  auto* mixer = new MixerPanel(context);
  host.registerPanel(WindowId::MIXER, mixer);
  return mixer;
}

}  // namespace quillon
