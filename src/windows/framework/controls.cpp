/*
 * Holds the behaviour of the click labels, the on/off pictures, the value cycle and the popup
 * lists. A click label turns a left click inside it, or Enter, Return or Space, into its clicked
 * callback with a global point. An on/off picture turns a click or one of those keys into a
 * flipped tag and a flipped report. For popups, popupList resolves a list name to item texts
 * through popupItems and hands them to popupChoices. popupChoices builds a self-deleting QMenu and
 * records it in a file-static QPointer that openPopupList reads.
 */
#include "windows/framework/controls.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "params/string_tables.h"

namespace quillon {

ClickLabel::ClickLabel(QWidget* parent, const QString& text) : QLabel(text, parent) {}

bool isPressKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter ||
         event.key() == Qt::Key_Space;
}

void ClickLabel::setKeyboardReachable(bool on) {
  setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
  // The keyboard player leaves Space to a control that has the focus.
  setProperty("takesSpace", on);
}

// The keyboard has no mouse position, so the label's lower-left corner, in global coordinates,
// stands in for it.
void ClickLabel::press() {
  if (clicked) clicked(mapToGlobal(rect().bottomLeft()));
}

void ClickLabel::keyPressEvent(QKeyEvent* event) {
  // Any modifier disqualifies the key, so Shift+Space or Ctrl+Enter reach QLabel, as does every
  // key when there is no clicked handler.
  if (clicked && isPressKey(*event) && event->modifiers() == Qt::NoModifier) {
    press();
    return;
  }
  QLabel::keyPressEvent(event);
}

void ClickLabel::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QPainter p(this);
  p.setPen(QPen(QColor(0x00, 0xe5, 0xee), 1, Qt::DotLine));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Without a handler the frame never changes, so the label stays flat. Releasing sets NoFrame,
// which replaces any frame style set on the label elsewhere.
void ClickLabel::setSunken(bool sunken) {
  if (!clicked) return;
  setFrameStyle(sunken ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) setSunken(true);
  QLabel::mousePressEvent(event);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    setSunken(false);
    // The click counts only when the release lands inside the label, so dragging off before
    // releasing cancels it; a reported click skips QLabel's handler.
    if (clicked && rect().contains(event->position().toPoint())) {
      clicked(event->globalPosition().toPoint());
      return;
    }
  }
  QLabel::mouseReleaseEvent(event);
}

// Without a doubleClicked handler the double click goes to QLabel unchanged.
void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (doubleClicked && event->button() == Qt::LeftButton) {
    doubleClicked(event->globalPosition().toPoint());
    return;
  }
  QLabel::mouseDoubleClickEvent(event);
}

// ---------------------------------------------------------------------------------------------

OnOffPicture::OnOffPicture(Pictures set, QWidget* parent) : QWidget(parent), set_(set) {
  setCursor(Qt::PointingHandCursor);
  // The size is fixed at the 40 by 17 that sizeHint returns, which the painting below is sized
  // for.
  setFixedSize(sizeHint());
  setFocusPolicy(Qt::StrongFocus);
  setProperty("takesSpace", true);
}

void OnOffPicture::keyPressEvent(QKeyEvent* event) {
  if (isPressKey(*event) && event->modifiers() == Qt::NoModifier) {
    click();
    return;
  }
  QWidget::keyPressEvent(event);
}

void OnOffPicture::setTag(int value) {
  // Any nonzero value becomes 1: setTag(5) stores 1. An unchanged tag skips the repaint, and
  // setTag never calls flipped, so only clicks report.
  const int v = value != 0 ? 1 : 0;
  if (v == tag_) return;
  tag_ = v;
  update();
}

// Unlike setTag, click always flips and always reports, even when no repaint is pending.
void OnOffPicture::click() {
  tag_ = tag_ == 0 ? 1 : 0;
  update();
  if (flipped) flipped(tag_);
}

QSize OnOffPicture::sizeHint() const {
  return {40, 17};
}

void OnOffPicture::paintEvent(QPaintEvent*) {
  // The four sets: A a green lamp, B an amber lamp, C the tone switch, D the wave switch.
  QColor on;
  switch (set_) {
    case Pictures::kB:
      on = QColor(0xff, 0xa0, 0x20);
      break;
    case Pictures::kC:
      on = QColor(0x00, 0xe5, 0xee);
      break;
    case Pictures::kD:
      on = QColor(0xff, 0xe0, 0x40);
      break;
    default:
      on = QColor(0x30, 0xe0, 0x50);
      break;
  }
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // Disabled, it fades into the panel as the style sheet's controls do.
  if (!isEnabled()) p.setOpacity(0.35);
  // The 1.5 inset keeps the 1-pixel outline on whole pixels; a pressed picture shifts one pixel
  // right and down.
  QRectF r = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
  if (pressed_) r.translate(1, 1);
  p.setPen(QPen(pressed_ ? QColor(0x10, 0x10, 0x10) : QColor(0x7a, 0x8a, 0x98), 1));
  p.setBrush(tag_ ? on.darker(160) : QColor(0x18, 0x1c, 0x20));
  p.drawRoundedRect(r, 3, 3);
  // The lamp.
  const qreal d = std::min(r.height() - 4, 8.0);
  const QRectF lamp(r.left() + 3, r.center().y() - d / 2, d, d);
  p.setPen(Qt::NoPen);
  p.setBrush(tag_ ? on : QColor(0x40, 0x44, 0x48));
  p.drawEllipse(lamp);
  QFont f = font();
  // The text height follows the body: 14 - 6 = 8 pixels, and never less than 7.
  f.setPixelSize(std::max(7, static_cast<int>(r.height()) - 6));
  f.setBold(true);
  p.setFont(f);
  p.setPen(tag_ ? QColor(0xff, 0xff, 0xff) : QColor(0x90, 0x98, 0xa0));
  p.drawText(r.adjusted(d + 4, 0, 0, 0), Qt::AlignCenter,
             tag_ ? QStringLiteral("ON") : QStringLiteral("OFF"));
  if (hasFocus()) {
    p.setPen(QPen(QColor(0x00, 0xe5, 0xee), 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
  }
}

// A press only draws the picture pressed; the flip waits for the release.
void OnOffPicture::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  update();
}

void OnOffPicture::mouseReleaseEvent(QMouseEvent* event) {
  // A release with no recorded press, such as one begun outside the picture, goes to QWidget.
  if (event->button() != Qt::LeftButton || !pressed_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  if (rect().contains(event->position().toPoint())) {
    click();
  } else {
    update();
  }
}

// ---------------------------------------------------------------------------------------------

int valueCycle(int value, int min, int max) {
  const int middle = min + (max - min) / 2;
  if (value == min) return middle;
  if (value == max) return min;
  if (value == middle) return max;
  return min;
}

namespace {

// Both ends are included: 0 to 109 gives 110 entries.
std::vector<std::string> fromList(TextList list, int first, int last) {
  std::vector<std::string> out;
  for (int i = first; i <= last; ++i) out.emplace_back(listText(list, i));
  return out;
}

// A QPointer clears itself when its menu is deleted, so a closed, self-deleted menu reads back as
// null.
QPointer<QMenu>& lastMenu() {
  static QPointer<QMenu> menu;
  return menu;
}

}  // namespace

// An unknown name returns an empty list, for which popupChoices builds no menu and returns null.
std::vector<std::string> popupItems(std::string_view list) {
  using V = std::vector<std::string>;
  if (list == "Cat") {
    V items{"-No Assign-"};
    // "-No Assign-" sits at position 0, so category i lands at position i for i from 1 to 38.
    for (int i = 1; i <= 38; ++i) items.emplace_back(listText(TextList::kCategoryNames, i));
    return items;
  }
  if (list == "LFOWF") {
    return {"SINUS",   "TRIANGLE", "SAW-UP", "SAW-DN", "SQUARE", "RANDOM",
            "BEND-UP", "BEND-DN",  "TRP",    "S+H",    " CHS"};
  }
  if (list == "ToneDly") return {"NORMAL", "HOLD", "KEY-OFF NOR", "KEY-OFF-DEC"};
  if (list == "OutAss") {
    V items{"MFX"};
    for (int i = 1; i <= 13; ++i) items.emplace_back(listText(TextList::kOutputTexts, i));
    return items;
  }
  if (list == "Mix") return {"MIX", "PARALLEL"};
  if (list == "Clk") return {"INTERNAL", "MIDI", "USB"};
  if (list == "Type") return {"4-TONES", "MULTI-PARTIAL"};
  if (list == "MonP") return {"MONO", "POLY"};
  if (list == "Prior") return {"LAST", "LOUDEST"};
  if (list == "PortM") return {"NORMAL", "LEGATO"};
  if (list == "PortT") return {"RATE", "TIME"};
  if (list == "PortS") return {"PITCH", "NOTE"};
  if (list == "PCKS") return {"PATCH", "SYSTEM"};
  if (list == "RPCKS") return {"RYTHM", "SYSTEM"};
  if (list == "WASS") return {"SINGLE", "MULTI"};
  if (list == "Ftype") return {"OFF", "LFP", "BFP", "HPF", "PKG", "LPF2", "LPF3"};
  if (list == "Bias") return {"LOWER", "UPPER", "LOWER+UPPER", "ALL"};
  if (list == "SourC") return fromList(TextList::kMatrixSourceTexts, 0, 109);
  if (list == "DestC") return fromList(TextList::kMatrixDestTexts, 0, 33);
  // The performance lists: the solo part and the MFX control channel.
  if (list == "Solp") {
    V items{"OFF"};
    for (int i = 1; i <= 32; ++i) items.push_back("PART " + std::to_string(i));
    return items;
  }
  // Channels 1 to 16 take positions 0 to 15, and OFF takes position 16.
  if (list == "MFXcc") {
    V items;
    for (int i = 1; i <= 16; ++i) items.push_back("CHN. " + std::to_string(i));
    items.emplace_back("OFF");
    return items;
  }
  return {};
}

QMenu* popupList(QWidget* parent, std::string_view list, QPoint at,
                 std::function<void(int value)> choose, const std::vector<int>& hidden) {
  return popupChoices(parent, QString::fromUtf8(list.data(), static_cast<qsizetype>(list.size())),
                      popupItems(list), at, std::move(choose), hidden);
}

QMenu* popupChoices(QWidget* parent, const QString& name, const std::vector<std::string>& items,
                    QPoint at, std::function<void(int value)> choose,
                    const std::vector<int>& hidden, int current) {
  // An empty list creates no menu and returns null.
  if (items.empty()) return nullptr;
  auto* menu = new QMenu(parent);
  menu->setObjectName(name);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int value = static_cast<int>(i);
    // Hidden items are skipped, but the others keep their original positions as values. Hiding {2}
    // in a four-item list shows items 0, 1 and 3, and choosing the third entry reports 3.
    if (std::find(hidden.begin(), hidden.end(), value) != hidden.end()) continue;
    QAction* a = menu->addAction(QString::fromStdString(items[i]));
    a->setData(value);
    // Each action gets its own copy of choose; a null choose makes choosing do nothing.
    QObject::connect(a, &QAction::triggered, menu, [choose, value] {
      if (choose) choose(value);
    });
    // The default current of -1 matches no item, so no entry is preselected.
    if (value == current) menu->setActiveAction(a);
  }
  lastMenu() = menu;
  // The call returns at once without waiting for a choice. Passing the active action places that
  // entry at the point, so the current value sits under the mouse.
  menu->popup(at, menu->activeAction());
  return menu;
}

// A menu that is still alive but closed also reads as none.
QMenu* openPopupList() {
  QMenu* m = lastMenu().data();
  return m != nullptr && m->isVisible() ? m : nullptr;
}

}  // namespace quillon
