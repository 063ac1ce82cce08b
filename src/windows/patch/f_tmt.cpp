/*
 * Draws the key and velocity ranges of four tones and lets the user drag them; TmtWindow binds
 * both views to the tone mix table block. Each widget holds eight bounds: marker 2t is tone t's
 * lower bound and marker 2t + 1 its upper one. Stored values come in through bindOwn callbacks,
 * which set the label text and call setBound. A drag goes out through the widget's dragged
 * callback to keyDragged or velocityDragged. Those refuse crossing or unchanged bounds and pass
 * the rest to SetTmtKeyRange or SetTmtVelRange, and the new value comes back through the binding.
 * The common block's TMT control switch is built by hand and re-read in afterFill.
 */
#include "windows/patch/f_tmt.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "app/application.h"
#include "app/look.h"
#include "windows/framework/controls.h"
#include "windows/main/vpiano.h"

namespace quillon {
namespace {

// Keys 0 to 127 are ten full octaves (70 white keys) plus C to G of the eleventh (5 more), 75 in
// all.
constexpr int kWhiteKeys = 75;
constexpr double kPianoHeight = 44;
// One strip per tone under the keyboard: 44 + 2 + 4 × 16 = 110 pixels of height in all.
constexpr double kStrip = 16;
constexpr double kMarker = 5;  // pixels across a marker's grip

bool isBlack(int key) {
  return PianoKeys::isBlack(key);
}

// White keys before a key (the white key's own index for a white key).
int whiteIndex(int key) {
  // Example: key 61 is 7 × 5 + kWhitesBefore[1] = 36, the index of the D after it, so a black
  // key's index is that of the white key to its right.
  static constexpr int kWhitesBefore[] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
  return 7 * (key / 12) + kWhitesBefore[key % 12];
}

const QColor kTone[4] = {QColor(0xff, 0x70, 0x70), QColor(0x70, 0xff, 0x70),
                         QColor(0x70, 0xa0, 0xff), QColor(0xff, 0xe0, 0x40)};

WindowSpec tmtSpec() {
  WindowSpec s;
  s.name = "F_TMT";
  s.title = "Tone Mix Table";
  s.caption = CaptionForm::kPatch;
  s.asks = BlockId::kTmt;
  s.groups = {
      {"", BlockId::kTmt, 0, 4, Arrange::kRows, 0, 0},
      {"Tone 1", BlockId::kTmt, 5, 13, Arrange::kRows, 1, 0},
      {"Tone 2", BlockId::kTmt, 14, 22, Arrange::kRows, 1, 1},
      {"Tone 3", BlockId::kTmt, 23, 31, Arrange::kRows, 2, 0},
      {"Tone 4", BlockId::kTmt, 32, 40, Arrange::kRows, 2, 1},
  };
  // The structure types show their number only.
  s.quiet = {0, 2};
  return s;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Key zones.

KeyZones::KeyZones(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("PianoG"));
  setMouseTracking(true);
  // At least 6 pixels per white key (450 wide); the height is fixed at 110, so the widget grows
  // only sideways.
  setMinimumSize(kWhiteKeys * 6, static_cast<int>(kPianoHeight + 4 * kStrip + 2));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize KeyZones::sizeHint() const {
  return {kWhiteKeys * 8, static_cast<int>(kPianoHeight + 4 * kStrip + 2)};
}

double KeyZones::whiteWidth() const {
  return width() / static_cast<double>(kWhiteKeys);
}

double KeyZones::pianoHeight() const {
  return kPianoHeight;
}

// Tone 0's strip starts 2 pixels under the keyboard at 46; tone 3's starts at 94.
double KeyZones::stripTop(int tone) const {
  return kPianoHeight + 2 + tone * kStrip;
}

double KeyZones::keyLeft(int key) const {
  const double w = whiteWidth();
  if (!isBlack(key)) return whiteIndex(key) * w;
  // A black key starts 0.3 of a white key left of the joint at its index and is 0.6 wide, so it is
  // centred on that joint.
  return whiteIndex(key) * w - 0.3 * w;
}

// keyLeft rises with the key, so the first key whose neighbour starts right of x is the one under
// it. With w = 8, x = 7 gives key 1: keyLeft(1) = 5.6 ≤ 7 < keyLeft(2) = 8. Black keys thus win
// over the white keys beside them at any height, and key 127 takes everything from its left edge
// to the right end.
int KeyZones::keyAt(double x) const {
  if (x < 0) return 0;
  for (int key = 0; key < 127; ++key) {
    if (keyLeft(key) <= x && keyLeft(key + 1) > x) return key;
  }
  return 127;
}

int KeyZones::markerAt(QPointF point) const {
  for (int t = 0; t < 4; ++t) {
    const double top = stripTop(t);
    if (point.y() < top || point.y() >= top + kStrip) continue;
    // The upper marker first: it wins where both overlap.
    for (int m : {2 * t + 1, 2 * t}) {
      // Each marker is drawn from its key's left edge over kMarker pixels; it catches presses from
      // 5 pixels left of that edge to 7 pixels right of it.
      const double x = keyLeft(bounds_[static_cast<std::size_t>(m)]);
      if (point.x() >= x - kMarker && point.x() <= x + kMarker + 2) return m;
    }
  }
  return -1;
}

void KeyZones::setBound(int marker, int key) {
  if (marker < 0 || marker > 7) return;
  // Clamping keeps the stored bound a valid key, so keyLeft and keyAt are only ever given keys
  // from 0 to 127.
  bounds_[static_cast<std::size_t>(marker)] = std::clamp(key, 0, 127);
  update();
}

void KeyZones::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x10, 0x14, 0x18));
  const double w = whiteWidth();
  // The keyboard: white keys, then the black keys over their joints; C keys carry a tick.
  p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1));
  // White keys are painted in a first pass so that the black keys of the second pass lie over
  // them.
  for (int key = 0; key < 128; ++key) {
    if (isBlack(key)) continue;
    const QRectF r(keyLeft(key), 0, w, kPianoHeight);
    p.fillRect(r, QColor(0xf0, 0xf0, 0xe8));
    p.drawRect(r);
  }
  for (int key = 0; key < 128; ++key) {
    if (!isBlack(key)) continue;
    p.fillRect(QRectF(keyLeft(key), 0, 0.6 * w, kPianoHeight * 0.6), QColor(0x10, 0x10, 0x10));
  }
  p.setPen(QColor(0x80, 0x80, 0x80));
  QFont f = font();
  f.setPixelSize(8);
  p.setFont(f);
  // Keys 0, 12, …, 120 are labelled C-1 to C9, so key 60 reads C4.
  for (int octave = 0; octave <= 10; ++octave) {
    const int key = 12 * octave;
    p.drawText(QRectF(keyLeft(key), kPianoHeight - 11, 3 * w, 10), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("C%1").arg(octave - 1));
  }
  // The strips: a range bar from the lower key's left edge to the upper's, and the markers.
  for (int t = 0; t < 4; ++t) {
    const double top = stripTop(t);
    p.fillRect(QRectF(0, top, width(), kStrip - 2), QColor(0x20, 0x26, 0x2c));
    const double lo = keyLeft(bounds_[static_cast<std::size_t>(2 * t)]);
    const double hi = keyLeft(bounds_[static_cast<std::size_t>(2 * t + 1)]);
    // The bar runs from the lower marker to the upper one and has zero width when the stored
    // bounds cross.
    p.fillRect(QRectF(lo + 2, top + 4, std::max(0.0, hi - lo), kStrip - 10), kTone[t].darker(170));
    for (int m : {2 * t, 2 * t + 1}) {
      const double x = keyLeft(bounds_[static_cast<std::size_t>(m)]);
      p.fillRect(QRectF(x, top, kMarker, kStrip - 2), kTone[t]);
    }
  }
  if (dragging_ >= 0) {
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1, Qt::DashLine));
    p.drawLine(QPointF(guideX_, 0), QPointF(guideX_, height()));
  }
}

void KeyZones::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = markerAt(event->position());
  if (dragging_ >= 0) {
    const int key = bounds_[static_cast<std::size_t>(dragging_)];
    // The guide is placed at the key's centre: half a white key in for a white key, and the joint
    // (the middle of the 0.6-wide key) for a black key.
    guideX_ = keyLeft(key) + (isBlack(key) ? 0.3 : 0.5) * whiteWidth();
  }
  update();
}

void KeyZones::mouseMoveEvent(QMouseEvent* event) {
  // Without a drag, mouse tracking only switches the cursor when the pointer is over a grip.
  if (dragging_ < 0) {
    setCursor(markerAt(event->position()) >= 0 ? Qt::SizeHorCursor : Qt::ArrowCursor);
    return;
  }
  // Every move reports the key under the pointer, even when it has not changed; keyDragged filters
  // out repeats and crossings, and dragged may be unset.
  const int key = keyAt(event->position().x());
  guideX_ = keyLeft(key) + (isBlack(key) ? 0.3 : 0.5) * whiteWidth();
  if (dragged) dragged(dragging_, key);
  update();
}

void KeyZones::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    // Only the left button ends a drag; the event always goes on to QWidget.
    dragging_ = -1;
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// Velocity zones.

VelocityZones::VelocityZones(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("VeloScale"));
  setMouseTracking(true);
  setMinimumSize(160, 140);
}

QSize VelocityZones::sizeHint() const {
  return {200, 200};
}

double VelocityZones::unit() const {
  // Example: on a 264-pixel-high widget where 60 twips come to 8 pixels, unit = (264 − 8) / 128 =
  // 2 pixels per step.
  return (height() - twips(this, 60)) / 128.0;
}

int VelocityZones::velocityAt(double y) const {
  // With unit 2, y = 51 gives 127 − lround(25.5) = 101; the 0.01 floor stops a widget shorter than
  // the margin from dividing by zero or a negative unit.
  const int v = 127 - static_cast<int>(std::lround(y / std::max(unit(), 0.01)));
  return std::clamp(v, 0, 127);
}

double VelocityZones::markerTop(int velocity) const {
  // Velocity 127 sits at the top (y = 0) and velocity 0 at 127 units down.
  return unit() * (127 - velocity);
}

double VelocityZones::columnLeft(int tone) const {
  return tone * width() / 4.0;
}

int VelocityZones::markerAt(QPointF point) const {
  // The pointer's quarter of the width picks the tone: on a 200-pixel widget, x = 120 falls in
  // column 2.
  const int t = std::clamp(static_cast<int>(point.x() * 4 / std::max(1, width())), 0, 3);
  for (int m : {2 * t + 1, 2 * t}) {
    const double top = markerTop(bounds_[static_cast<std::size_t>(m)]);
    // A marker catches presses within 4 pixels above or below its line; the upper one is tried
    // first, so it wins where they overlap.
    if (point.y() >= top - 4 && point.y() <= top + 4) return m;
  }
  return -1;
}

void VelocityZones::setBound(int marker, int velocity) {
  if (marker < 0 || marker > 7) return;
  bounds_[static_cast<std::size_t>(marker)] = std::clamp(velocity, 0, 127);
  update();
}

void VelocityZones::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(0x10, 0x14, 0x18));
  const double column = width() / 4.0;
  for (int t = 0; t < 4; ++t) {
    const double left = columnLeft(t) + column * 0.2;
    const double wide = column * 0.6;
    // The scale's background reaches one pixel below the velocity 0 line.
    p.fillRect(QRectF(left, 0, wide, markerTop(0) + 1), QColor(0x20, 0x26, 0x2c));
    const double hi = markerTop(bounds_[static_cast<std::size_t>(2 * t + 1)]);
    const double lo = markerTop(bounds_[static_cast<std::size_t>(2 * t)]);
    // The upper bound has the smaller y, so the bar's height is lo − hi and shrinks to zero when
    // the bounds cross.
    p.fillRect(QRectF(left + wide * 0.3, hi, wide * 0.4, std::max(0.0, lo - hi)),
               kTone[t].darker(170));
    for (int m : {2 * t, 2 * t + 1}) {
      const double top = markerTop(bounds_[static_cast<std::size_t>(m)]);
      p.fillRect(QRectF(left, top - 2, wide, 4), kTone[t]);
    }
  }
  if (dragging_ >= 0) {
    p.setPen(QPen(QColor(0xff, 0xff, 0xff), 1, Qt::DashLine));
    p.drawLine(QPointF(0, guideY_), QPointF(width(), guideY_));
  }
}

void VelocityZones::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  dragging_ = markerAt(event->position());
  // Unlike the key guide, the velocity guide follows the raw pointer height rather than snapping
  // to a step.
  guideY_ = event->position().y();
  update();
}

void VelocityZones::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ < 0) {
    setCursor(markerAt(event->position()) >= 0 ? Qt::SizeVerCursor : Qt::ArrowCursor);
    return;
  }
  guideY_ = event->position().y();
  // velocityAt clamps to 0–127, so dragging above or below the scale reports 127 or 0.
  if (dragged) dragged(dragging_, velocityAt(guideY_));
  update();
}

void VelocityZones::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    dragging_ = -1;
    update();
  }
  QWidget::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------------------------------------
// The window.

TmtWindow::TmtWindow(Application& app, QWidget* parent) : EditorWindow(app, tmtSpec(), parent) {
  // The common switch "TMT Control Sw." goes through SetPatchPar.
  QWidget* common = addBox({}, 0, 2);
  auto* commonRow = new QHBoxLayout(common);
  commonRow->addWidget(new QLabel(QStringLiteral("TMT Control Sw."), common));
  auto* control = new OnOffPicture(Pictures::kA, common);
  control->setObjectName(QStringLiteral("PC_Cmi40"));
  // Flipping writes common offset 40, not a tone mix table offset.
  control->flipped = [this](int v) { edit(BlockId::kCommon, 40, v); };
  commonRow->addWidget(control);
  commonRow->addStretch(1);
  // The picture follows whatever value the common block's offset 40 reports.
  bindOwn(BlockId::kCommon, 40, control,
          [control](int v, std::string_view, bool) { control->setTag(v); });

  // Every range label starts cyan and at least 600 twips wide; the velocity labels drop that width
  // below.
  auto label = [this](QWidget* host, const QString& name) {
    auto* l = new ClickLabel(host);
    l->setObjectName(name);
    l->setMinimumWidth(twips(this, 600));
    l->setStyleSheet(QStringLiteral("color: #00e5ee;"));
    return l;
  };

  QWidget* keyBox = addBox("Keyboard Zones", 3, 0, 1, 3);
  auto* keyGrid = new QGridLayout(keyBox);
  keys_ = new KeyZones(keyBox);
  // The keyboard fills column 0 over five grid rows; rows 1 to 4 hold each tone's lower and upper
  // key labels.
  keyGrid->addWidget(keys_, 0, 0, 5, 1);
  for (int t = 0; t < 4; ++t) {
    tkl_[static_cast<std::size_t>(t)] = label(keyBox, QStringLiteral("TKLv%1").arg(t));
    tku_[static_cast<std::size_t>(t)] = label(keyBox, QStringLiteral("TKUv%1").arg(t));
    keyGrid->addWidget(tkl_[static_cast<std::size_t>(t)], t + 1, 1);
    keyGrid->addWidget(tku_[static_cast<std::size_t>(t)], t + 1, 2);
    tkl_[static_cast<std::size_t>(t)]->clicked = [this, t](QPoint) {
      // A click resets the lower key to 0, the widest range; it is ignored while the window is
      // being populated.
      if (!this->app().session.edit.Populating) this->app().params.SetTmtKeyRange(2 * t, 0);
    };
    tku_[static_cast<std::size_t>(t)]->clicked = [this, t](QPoint) {
      if (!this->app().session.edit.Populating) {
        this->app().params.SetTmtKeyRange(2 * t + 1, 127);
      }
    };
    for (int m : {2 * t, 2 * t + 1}) {
      ClickLabel* l =
          m % 2 == 0 ? tkl_[static_cast<std::size_t>(t)] : tku_[static_cast<std::size_t>(t)];
      // The lower key is offset 6 + 9t and the upper one 7 + 9t, so tone 2 (t = 1) uses 15 and 16,
      // inside its group 14 to 22.
      bindOwn(BlockId::kTmt, 6 + 9 * t + m % 2, l,
              [this, l, m](int v, std::string_view text, bool) {
                l->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                // The stored value moves the marker, so the drawing also shows changes that did
                // not come from a drag.
                keys_->setBound(m, v);
              });
    }
  }
  keys_->dragged = [this](int marker, int key) { keyDragged(marker, key); };

  QWidget* velBox = addBox("Velocity Zones", 0, 3, 3, 1);
  auto* velGrid = new QGridLayout(velBox);
  velocities_ = new VelocityZones(velBox);
  velGrid->addWidget(velocities_, 0, 0, 1, 4);
  for (int t = 0; t < 4; ++t) {
    tvu_[static_cast<std::size_t>(t)] = label(velBox, QStringLiteral("TVUv%1").arg(t));
    tvl_[static_cast<std::size_t>(t)] = label(velBox, QStringLiteral("TVLv%1").arg(t));
    tvu_[static_cast<std::size_t>(t)]->setAlignment(Qt::AlignCenter);
    tvl_[static_cast<std::size_t>(t)]->setAlignment(Qt::AlignCenter);
    // Zero minimum widths let the four velocity columns fit the box's width.
    tvu_[static_cast<std::size_t>(t)]->setMinimumWidth(0);
    tvl_[static_cast<std::size_t>(t)]->setMinimumWidth(0);
    auto* number = new QLabel(QStringLiteral("Tone %1").arg(t + 1), velBox);
    number->setAlignment(Qt::AlignCenter);
    velGrid->addWidget(number, 1, t);
    velGrid->addWidget(tvu_[static_cast<std::size_t>(t)], 2, t);
    velGrid->addWidget(tvl_[static_cast<std::size_t>(t)], 3, t);
    for (int m : {2 * t, 2 * t + 1}) {
      ClickLabel* l =
          m % 2 == 0 ? tvl_[static_cast<std::size_t>(t)] : tvu_[static_cast<std::size_t>(t)];
      // The lower velocity is offset 10 + 9t and the upper one 11 + 9t: tone 2 uses 19 and 20.
      bindOwn(BlockId::kTmt, 10 + 9 * t + m % 2, l,
              [this, l, m](int v, std::string_view text, bool) {
                l->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
                velocities_->setBound(m, v);
              });
    }
  }
  velocities_->dragged = [this](int marker, int velocity) { velocityDragged(marker, velocity); };
}

// Example: with tone 1's upper key at 60, dragging its lower marker (2) to 64 is refused, while 60
// is sent because equal bounds do not cross. A drag to the marker's current key sends nothing, and
// nothing is sent while populating.
void TmtWindow::keyDragged(int marker, int key) {
  if (marker < 0 || marker > 7 || app().session.edit.Populating) return;
  const int t = marker / 2;
  const bool lower = marker % 2 == 0;
  if (lower && key > keys_->bound(2 * t + 1)) return;
  if (!lower && key < keys_->bound(2 * t)) return;
  if (key == keys_->bound(marker)) return;
  app().params.SetTmtKeyRange(marker, key);
}

void TmtWindow::velocityDragged(int marker, int velocity) {
  if (marker < 0 || marker > 7 || app().session.edit.Populating) return;
  const int t = marker / 2;
  const bool lower = marker % 2 == 0;
  if (lower && velocity > velocities_->bound(2 * t + 1)) return;
  if (!lower && velocity < velocities_->bound(2 * t)) return;
  if (velocity == velocities_->bound(marker)) return;
  app().params.SetTmtVelRange(marker, velocity);
}

void TmtWindow::afterFill() {
  // The common switch is not the tone mix table's: it is read from the common block.
  if (auto* control = findChild<OnOffPicture*>(QStringLiteral("PC_Cmi40"))) {
    control->setTag(app().params.valueAt(refFor(BlockId::kCommon), 40));
  }
}

}  // namespace quillon
