/*
 * Holds the application-wide look: the style sheet text, its installation along with the link
 * colours a style sheet cannot set, a per-widget "look" property that the sheet's selectors read,
 * and the conversion from twips to pixels. Tool tips that follow the enabled state are kept by a
 * small filter object parented to the widget, so the filter lives and dies with the widget.
 */
#include "windows/framework/look.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <cmath>

namespace quillon {

// Uses the widget's own logical DPI, else the primary screen's, else 96. Example at 96 dpi: 1440
// twips are 96 pixels, and 150 twips are 150 × 96 / 1440 = 10 pixels. 100 twips come to 6.67,
// which lround makes 7.
int twips(const QWidget* widget, double twipCount) {
  double dpi = 96.0;
  if (widget != nullptr) {
    dpi = widget->logicalDpiX();
  } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    dpi = screen->logicalDotsPerInchX();
  }
  return static_cast<int>(std::lround(twipCount * dpi / 1440.0));
}

void applyLook() {
  auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
  // When the application object is not a QApplication, there are no widgets to style, so nothing
  // is set.
  if (app == nullptr) return;
  app->setStyleSheet(styleSheet());
  // The current palette is read back and written again with only the two link roles changed, so
  // every other role keeps what the style gave it.
  QPalette palette = QApplication::palette();
  palette.setColor(QPalette::Link, QColor(0x00, 0xe5, 0xee));
  palette.setColor(QPalette::LinkVisited, QColor(0xff, 0xb6, 0xc1));
  QApplication::setPalette(palette);
}

namespace {

// Keeps a widget's tool tip in step with its enabled state.
class EnabledTips final : public QObject {
 public:
  EnabledTips(QWidget* widget, QString enabled, QString disabled)
      : QObject(widget), enabled_(std::move(enabled)), disabled_(std::move(disabled)) {
    // Installed before the first follow, so every later EnabledChange reaches this object.
    widget->installEventFilter(this);
    follow(widget);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The event is never consumed, so the widget still handles its own enabled change.
    if (event->type() == QEvent::EnabledChange) follow(static_cast<QWidget*>(watched));
    return QObject::eventFilter(watched, event);
  }

 private:
  void follow(QWidget* w) { w->setToolTip(w->isEnabled() ? enabled_ : disabled_); }
  QString enabled_;
  QString disabled_;
};

}  // namespace

void setLook(QWidget* widget, const char* look) {
  // The style sheet selects on this property, as in QLabel[look="value"] and its :disabled rule.
  widget->setProperty("look", QString::fromLatin1(look));
  // A widget already polished takes a new look only when polished again.
  widget->style()->unpolish(widget);
  widget->style()->polish(widget);
}

void setEnabledTips(QWidget* widget, const QString& enabled, const QString& disabled) {
  // Deletes earlier tip filters this function gave the widget, so a second call replaces the tips
  // instead of leaving two filters that both set the tool tip. Deleting a filter object also
  // removes it from the widget's filters.
  for (auto* old : widget->findChildren<EnabledTips*>(Qt::FindDirectChildrenOnly)) delete old;
  // The constructor sets the tip for the current state at once; later changes come through the
  // event filter.
  new EnabledTips(widget, enabled, disabled);
}

// Object-name selectors (SpyLab, StaText, Title, SelectSw) style single widgets. Rules with an id
// or attribute selector outrank plain type rules. So QPushButton#SelectSw:disabled and
// QLabel[look="value"]:disabled are written out separately; otherwise the enabled id or attribute
// rule would win over QPushButton:disabled and QLabel:disabled.
QString styleSheet() {
  // Cyan for values and captions that change, light pink for fixed captions, on near-black.
  return QStringLiteral(R"(
QWidget { background-color: #101418; color: #00e5ee; }
QMainWindow, QDialog { background-color: #0c0f12; }
QLabel { color: #ffb6c1; background: transparent; }
QLabel#SpyLab, QLabel#StaText, QStatusBar QLabel { color: #00e5ee; }
QLabel#Title { color: #ffb6c1; font-weight: bold; border: 1px solid #303a44; padding: 4px; }
QMenuBar { background-color: #181e24; color: #ffb6c1; }
QMenuBar::item:selected, QMenu::item:selected { background-color: #2a4a5a; color: #ffffff; }
QMenu { background-color: #181e24; color: #00e5ee; border: 1px solid #303a44; }
QToolBar { background-color: #181e24; border: none; }
QToolButton, QPushButton { background-color: #202830; color: #00e5ee; border: 1px solid #3a4652;
  border-radius: 2px; padding: 3px 10px; }
QToolButton:checked, QToolButton:pressed, QPushButton:pressed { background-color: #0a0c0e;
  border-style: inset; color: #ffffff; }
QPushButton#SelectSw { color: #ffff00; font-weight: bold; }
QLabel[look="value"] { color: #00e5ee; }

QStatusBar { background-color: #181e24; }
QStatusBar QLabel { border: 1px solid #303a44; padding: 1px 6px; }
QComboBox, QLineEdit, QPlainTextEdit, QTextBrowser { background-color: #000000; color: #00e5ee;
  border: 1px solid #3a4652; selection-background-color: #2a4a5a; }
QComboBox QAbstractItemView { background-color: #000000; color: #00e5ee; }
QCheckBox { color: #ffb6c1; background: transparent; spacing: 6px; }
QCheckBox::indicator { width: 11px; height: 11px; border: 1px solid #7a8a98; background: #000000; }
QCheckBox::indicator:checked { background: #00e5ee; border-color: #00e5ee; }
QCheckBox::indicator:disabled { border-color: #3a4652; }
QCheckBox:disabled { color: #6a5a5e; }
QGroupBox { color: #ffb6c1; border: 1px solid #303a44; margin-top: 1.2em; padding: 6px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; }
QProgressBar { border: 1px solid #3a4652; background: #000000; color: #ffffff; text-align: center; }
QProgressBar::chunk { background-color: #00a0b0; }
QSlider::groove:horizontal { height: 4px; background: #303a44; }
QSlider::handle:horizontal { width: 10px; margin: -6px 0; background: #ffb6c1; }
QSlider::groove:vertical { width: 4px; background: #303a44; }
QSlider::handle:vertical { height: 10px; margin: 0 -6px; background: #ffb6c1; }
QSlider::add-page:vertical { background: #00a0b0; }
QToolTip { background-color: #ffffe0; color: #000000; }
/* A disabled control of any kind reads dim and flat: it takes no input. */
QLabel:disabled { color: #5e4a4e; }
QLabel[look="value"]:disabled { color: #2c5457; }
QPushButton:disabled, QToolButton:disabled, QPushButton#SelectSw:disabled {
  color: #46525c; background-color: #161b20; border-color: #262d34; }
QComboBox:disabled, QLineEdit:disabled, QPlainTextEdit:disabled, QTextBrowser:disabled,
QAbstractItemView:disabled { color: #3e5a5e; border-color: #262d34; }
QMenu::item:disabled { color: #4a5a66; }
QRadioButton:disabled { color: #6a5a5e; }
QGroupBox:disabled { color: #6a5a5e; }
QSlider::handle:horizontal:disabled, QSlider::handle:vertical:disabled { background: #4e4448; }
QSlider::add-page:vertical:disabled { background: #1e4a50; }
)");
}

}  // namespace quillon
