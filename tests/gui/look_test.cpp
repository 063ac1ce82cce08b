// The program's look: a disabled control of every kind reads differently from an enabled one,
// by the style sheet alone, and the patch panel's "EDIT" says why it waits.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>

#include "windows/framework/controls.h"
#include "windows/framework/look.h"

namespace quillon {
namespace {

// Checks that every kind of control the program uses looks different once disabled, and that a
// control's tip follows its enabled state. Each case builds one control in its own host window,
// grabs it enabled and again disabled, and the two pictures must differ. Grabs are converted to
// one pixel format, so the comparison is about pixels only.
QImage picture(QWidget* w) {
  return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST(Look, EveryKindOfControlLooksDisabledWhenItIsDisabled) {
  struct Case {
    const char* kind;
    std::function<QWidget*(QWidget*)> make;
  };
  const Case cases[] = {
      {"button", [](QWidget* p) { return new QPushButton(QStringLiteral("RECEIVE"), p); }},
      {"tool button",
       [](QWidget* p) {
         auto* b = new QToolButton(p);
         b->setText(QStringLiteral("PATCH"));
         return b;
       }},
      {"the patch panel's EDIT",
       [](QWidget* p) {
         auto* b = new QPushButton(QStringLiteral("EDIT"), p);
         // Same object name as the patch panel's EDIT, so any look chosen by that name is checked
         // too.
         b->setObjectName(QStringLiteral("SelectSw"));
         return b;
       }},
      {"caption", [](QWidget* p) { return new QLabel(QStringLiteral("Level"), p); }},
      {"value label",
       [](QWidget* p) {
         auto* l = new ClickLabel(p, QStringLiteral("127"));
         setLook(l, "value");
         return l;
       }},
      {"check box", [](QWidget* p) { return new QCheckBox(QStringLiteral("Auto Dp"), p); }},
      {"slider",
       [](QWidget* p) {
         auto* s = new QSlider(Qt::Horizontal, p);
         s->setRange(0, 127);
         s->setValue(64);
         return s;
       }},
      {"list",
       [](QWidget* p) {
         auto* c = new QComboBox(p);
         c->addItem(QStringLiteral("Quillon Virtual Module"));
         return c;
       }},
      {"text box", [](QWidget* p) { return new QLineEdit(QStringLiteral("INIT PATCH"), p); }},
      {"on/off picture",
       [](QWidget* p) {
         auto* o = new OnOffPicture(Pictures::kA, p);
         o->setTag(1);
         return o;
       }},
  };
  for (const Case& c : cases) {
    // A fresh host for each case owns the control it parents, so both are destroyed at the end of
    // the iteration.
    QWidget host;
    QWidget* w = c.make(&host);
    // expandedTo keeps the larger size in each dimension, so a control with a tiny size hint still
    // has room to show its look; a hint of 80x30 becomes 120x30.
    w->resize(w->sizeHint().expandedTo(QSize(120, 24)));
    host.show();
    // Waits until the host is shown, so the first grab is of a drawn control.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const QImage enabled = picture(w);
    w->setEnabled(false);
    const QImage disabled = picture(w);
    // The kind names the failing case in the report.
    EXPECT_NE(enabled, disabled) << c.kind;
  }
}

TEST(Look, ATipSaysWhyAControlWaitsAndGoesWhenItCanBeUsed) {
  QPushButton edit(QStringLiteral("EDIT"));
  // The first text is the enabled tip, the second the disabled one.
  setEnabledTips(&edit, QStringLiteral("now"), QStringLiteral("not yet"));
  EXPECT_EQ(edit.toolTip(), QStringLiteral("now"));
  edit.setEnabled(false);
  EXPECT_EQ(edit.toolTip(), QStringLiteral("not yet"));
  // Enabling again must bring the enabled tip back.
  edit.setEnabled(true);
  EXPECT_EQ(edit.toolTip(), QStringLiteral("now"));
}

}  // namespace
}  // namespace quillon
