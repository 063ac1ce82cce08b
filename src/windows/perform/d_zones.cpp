/*
 * Builds the "Performance Keyboard Zones" window. Sixteen rows each hold a part number, a receive
 * switch, a strip of the KeyZones control and two note labels, showing parts 1-16 or 17-32 as the
 * page buttons choose. Changing pages unbinds every row widget and binds it again to the part
 * block page_ + i, then re-shows the image's values while populating. A dragged marker, or an
 * arrow key on a note label, goes through dragged. dragged checks the move with markerMoves, then
 * writes the key with SetPartPar or puts the reason in the status line. The second page button
 * follows the module's part count.
 */
#include "windows/perform/d_zones.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include "device/session.h"
#include "params/param_editor.h"
#include "windows/framework/accessibility.h"
#include "windows/framework/controls.h"
#include "windows/framework/look.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/range_markers.h"

namespace quillon {
namespace {

constexpr int kRows = 16;
constexpr int kSwitch = 1;
constexpr int kLower = 23;
// Offsets within each part block: the receive switch, then the lower and upper key.
constexpr int kUpper = 24;
constexpr const char* kPageNormal = "QPushButton { color: #e0e0e0; }";
constexpr const char* kPageChosen = "QPushButton { color: #ff8000; }";

}  // namespace

D_Zones::D_Zones(WindowContext& context, QWidget* parent) : QWidget(parent), ctx_(context) {
  setWindowTitle(QStringLiteral("Performance Keyboard Zones"));
  setMouseTracking(true);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(twips(this, 90), twips(this, 60), twips(this, 90), twips(this, 60));
  column->setSpacing(twips(this, 60));

  auto* head = new QHBoxLayout();
  const char* const kPages[] = {"1 -16", "17 - 32"};
  for (int i = 0; i < 2; ++i) {
    auto* b = new QPushButton(QString::fromLatin1(kPages[i]), this);
    // Group0 and Group16 carry the index of the page's first part.
    b->setObjectName(QStringLiteral("Group%1").arg(16 * i));
    b->setAutoDefault(false);
    describeControl(b, i == 0 ? QStringLiteral("Parts 1 to 16") : QStringLiteral("Parts 17 to 32"),
                    ControlRole::kButton);
    // Button i chooses the page that starts at part index 16 * i.
    connect(b, &QPushButton::clicked, this, [this, i] { choosePage(16 * i); });
    pages_[static_cast<std::size_t>(i)] = b;
    head->addWidget(b);
  }
  head->addSpacing(twips(this, 240));
  head->addWidget(new QLabel(QStringLiteral("Keyboard Zones:"), this));
  head->addStretch(1);
  column->addLayout(head);

  auto* body = new QHBoxLayout();
  body->setSpacing(twips(this, 60));
  zones_ = new KeyZones(this, kRows);
  describeControl(zones_, QStringLiteral("Keyboard Zones"), ControlRole::kText);
  // Both side panels take the strips' height, so each label can stand at its strip.
  const int height = zones_->sizeHint().height();
  // Left of the strips: each part's number and receive switch; right: its note names. Each
  // stands at the height of its strip.
  auto* left = new QWidget(this);
  auto* right = new QWidget(this);
  // The switch pictures at their own width.
  const int pictureWidth = OnOffPicture(Pictures::kA, nullptr).sizeHint().width();
  left->setFixedSize(twips(this, 480) + pictureWidth + twips(this, 30), height);
  right->setFixedSize(twips(this, 1300), height);
  // One strip's pitch, the distance between the first two strip tops; every row's labels are this
  // tall.
  const int line = static_cast<int>(zones_->stripTop(1) - zones_->stripTop(0));
  for (int i = 0; i < kRows; ++i) {
    const int top = static_cast<int>(zones_->stripTop(i));
    auto* number = new QLabel(left);
    number->setObjectName(QStringLiteral("PartNo%1").arg(i));
    number->setGeometry(0, top, twips(left, 420), line);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    numbers_[static_cast<std::size_t>(i)] = number;
    auto* pic = new OnOffPicture(Pictures::kA, left);
    pic->setObjectName(QStringLiteral("TTMi%1").arg(i));
    pic->setGeometry(twips(left, 480), top, pictureWidth, line);
    pic->setMouseTracking(true);
    pic->installEventFilter(this);
    pic->flipped = [this, i](int v) {
      // page_ is read when the switch flips, so row i writes part page_ + i of the page shown at
      // that moment.
      if (!ctx_.session.edit.Populating) ctx_.params.SetPartPar(page_ + i, kSwitch, v);
    };
    switches_[static_cast<std::size_t>(i)] = pic;
    for (int b = 0; b < 2; ++b) {
      auto* note = new QLabel(right);
      note->setObjectName(QStringLiteral("%1%2").arg(b == 0 ? "TKLv" : "TKUv").arg(i));
      // The lower label stands at the left, the upper one 650 twips further right.
      note->setGeometry(b * twips(right, 650), top, twips(right, 620), line);
      note->setAlignment(Qt::AlignCenter);
      setLook(note, "value");
      // From the keyboard: the arrow keys move the bound a key at a time.
      note->setFocusPolicy(Qt::StrongFocus);
      note->installEventFilter(this);
      (b == 0 ? lower_ : upper_)[static_cast<std::size_t>(i)] = note;
    }
  }
  body->addWidget(left);
  body->addWidget(zones_, 1);
  body->addWidget(right);
  column->addLayout(body);

  stat_ = new QLabel(this);
  stat_->setObjectName(QStringLiteral("Stat"));
  stat_->setMinimumWidth(twips(this, 6000));
  stat_->setMinimumHeight(stat_->fontMetrics().height() + 4);
  column->addWidget(stat_);

  zones_->dragged = [this](int marker, int key) { dragged(marker, key); };
  zones_->hovered = [this](int strip) {
    stat_->setText(strip < 0 ? QString()
                             : QStringLiteral("Part %1 Keyboard Zone").arg(page_ + strip + 1));
  };
  ctx_.views.onAction<action::PartCount>(this, [this](const action::PartCount&) {
    enablePages();
    // If the part count drops below the page shown, for instance to 16 while on 17-32, the first
    // page comes back.
    if (page_ >= ctx_.session.partCount()) choosePage(0);
  });
  enablePages();
  bindPage();
  resize(twips(this, 12000), sizeHint().height());
}

void D_Zones::enablePages() {
  // The second page only exists with more than 16 parts.
  pages_[1]->setEnabled(ctx_.session.partCount() > kRows);
  setEnabledTips(pages_[1], QStringLiteral("Parts 17 to 32"),
                 QStringLiteral("The module has 16 parts"));
}

void D_Zones::bindPage() {
  std::vector<QWidget*> bound;
  for (int i = 0; i < kRows; ++i) {
    bound.push_back(switches_[static_cast<std::size_t>(i)]);
    bound.push_back(lower_[static_cast<std::size_t>(i)]);
    bound.push_back(upper_[static_cast<std::size_t>(i)]);
  }
  // All 48 row widgets are unbound first, so none keeps following the previous page's parts.
  ctx_.views.unbind(bound);
  for (int i = 0; i < kRows; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    const BlockRef ref = ParamEditor::perfBlock(BlockId::kPart, page_ + i);
    numbers_[at]->setText(QString::number(page_ + i + 1));
    describeControl(switches_[at], QStringLiteral("Part %1 Midi Receive Switch").arg(page_ + i + 1),
                    ControlRole::kSwitch);
    OnOffPicture* pic = switches_[at];
    ctx_.views.bind(ref, kSwitch, pic, [pic](int v, std::string_view, bool) { pic->setTag(v); });
    for (int b = 0; b < 2; ++b) {
      QLabel* note = b == 0 ? lower_[at] : upper_[at];
      // Markers pair up by strip: 2i is the lower bound and 2i + 1 the upper, so row 3 uses
      // markers 6 and 7.
      const int marker = 2 * i + b;
      KeyZones* zones = zones_;
      ctx_.views.bind(
          ref, b == 0 ? kLower : kUpper, note,
          [note, zones, marker](int v, std::string_view text, bool) {
            note->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            // Each value shown also moves that strip's marker.
            zones->setBound(marker, v);
          });
      describeControl(
          note, QStringLiteral("Part %1 %2 Key").arg(page_ + i + 1).arg(b == 0 ? "Lower" : "Upper"),
          ControlRole::kText);
    }
  }
}

void D_Zones::choosePage(int first) {
  // Only 0 and 16 are pages, and a page past the module's parts is refused: 16 is refused when
  // there are 16 parts.
  if (first != 0 && first != kRows) return;
  if (first >= ctx_.session.partCount()) return;
  page_ = first;
  pages_[0]->setStyleSheet(QString::fromLatin1(first == 0 ? kPageChosen : kPageNormal));
  pages_[1]->setStyleSheet(QString::fromLatin1(first == 0 ? kPageNormal : kPageChosen));
  bindPage();
  // Each part's zone and receive switch as the image holds them.
  ParamEditor::Populate populating(ctx_.session);
  for (int i = 0; i < kRows; ++i) {
    const BlockRef ref = ParamEditor::perfBlock(BlockId::kPart, page_ + i);
    for (int offset : {kSwitch, kLower, kUpper}) {
      ctx_.params.showParam(ref, offset, ctx_.params.valueAt(ref, offset));
    }
  }
}

void D_Zones::dragged(int marker, int key) {
  if (ctx_.session.edit.Populating) return;
  // Marker 7 is strip 3's upper bound, that is, part page_ + 3.
  const int strip = marker / 2;
  const bool lower = marker % 2 == 0;
  const int part = page_ + strip;
  const std::vector<int>& bounds = zones_->bounds();
  // A refused move leaves the image as it is; the status line gives a reason only when the bound
  // would cross its partner.
  if (!markerMoves(bounds, marker, key)) {
    const std::size_t m = static_cast<std::size_t>(marker);
    // The strip's upper bound is the next marker and its lower bound the previous one.
    if (lower && key > bounds[m + 1]) {
      stat_->setText(
          QStringLiteral("Part %1: the lower key cannot go above the upper key").arg(part + 1));
    } else if (!lower && key < bounds[m - 1]) {
      stat_->setText(
          QStringLiteral("Part %1: the upper key cannot go below the lower key").arg(part + 1));
    }
    return;
  }
  stat_->setText(QStringLiteral("Part %1 Keyboard Zone").arg(part + 1));
  // dragged does not call setBound itself; the marker moves when the new value is shown through
  // the callback bound in bindPage.
  ctx_.params.SetPartPar(part, lower ? kLower : kUpper, key);
}

void D_Zones::activate() {
  ctx_.session.windows.setWinState(WindowId::D_Zones, 2);
  enablePages();
  // The page is kept unless the module no longer has its parts.
  choosePage(page_ < ctx_.session.partCount() ? page_ : 0);
}

void D_Zones::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  activate();
}

void D_Zones::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isWindow() && isVisible() && isActiveWindow())
    activate();
}

bool D_Zones::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Right or Up raises the bound one key, Left or Down lowers it; any other key gives 0 and
    // passes through.
    const int step = key == Qt::Key_Right || key == Qt::Key_Up    ? 1
                     : key == Qt::Key_Left || key == Qt::Key_Down ? -1
                                                                  : 0;
    for (int i = 0; step != 0 && i < kRows; ++i) {
      for (int b = 0; b < 2; ++b) {
        if (watched != (b == 0 ? lower_ : upper_)[static_cast<std::size_t>(i)]) continue;
        const int marker = 2 * i + b;
        const int to = zones_->bound(marker) + step;
        // Keys stay within 0-127; at either end the arrow key is still consumed and nothing
        // changes.
        if (to >= 0 && to <= 127) dragged(marker, to);
        return true;
      }
    }
  }
  // Hovering a receive switch names its part in the status line.
  if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) {
    for (int i = 0; i < kRows; ++i) {
      if (watched == switches_[static_cast<std::size_t>(i)]) {
        stat_->setText(QStringLiteral("Part %1 Midi Receive Switch").arg(page_ + i + 1));
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

void D_Zones::mouseMoveEvent(QMouseEvent* event) {
  // Pointer movement that reaches the window itself clears the status line; the switches and
  // strips set it again.
  stat_->clear();
  QWidget::mouseMoveEvent(event);
}

}  // namespace quillon
