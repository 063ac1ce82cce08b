/*
 * Gives the framework's controls what a screen reader needs. markControl stores a role, and
 * optionally a value label, as dynamic properties on the widget, and installs a factory once. Qt's
 * accessibility layer asks that factory about each object it meets. The factory answers only for
 * widgets that carry the role property, with a ControlAccessible that reads the same properties
 * back to report the role, name, value, check state and actions. Sliders also expose Qt's value
 * interface, so a reader can set them directly.
 */
#include "windows/framework/accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QSlider>

#include "windows/framework/controls.h"

namespace quillon {
namespace {

// The property names are written by markControl and read by controlFactory and ControlAccessible;
// renaming one side alone makes marked widgets invisible to the factory.
constexpr const char* kRole = "quillonRole";
constexpr const char* kValueLabel = "quillonValueLabel";

// kText, and any role without its own case, falls through to StaticText.
QAccessible::Role qtRole(ControlRole role) {
  switch (role) {
    case ControlRole::kSlider:
      return QAccessible::Slider;
    case ControlRole::kSwitch:
      return QAccessible::CheckBox;
    case ControlRole::kButton:
      return QAccessible::Button;
    case ControlRole::kText:
      break;
  }
  return QAccessible::StaticText;
}

class ControlAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit ControlAccessible(QWidget* widget) : QAccessibleWidget(widget) {}

  QAccessible::Role role() const override { return qtRole(controlRole()); }

  // The value interface is handed out only when the widget is a QSlider, because currentValue and
  // its siblings call slider()-> without a null check.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::ValueInterface && slider() != nullptr) {
      return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
  }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return widget()->accessibleName();
      case QAccessible::Value:
        return valueText();
      case QAccessible::Description:
        return widget()->toolTip();
      default:
        return QAccessibleWidget::text(t);
    }
  }

  // An OnOffPicture reports as checkable, and as checked whenever its tag is nonzero.
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    if (const auto* p = dynamic_cast<const OnOffPicture*>(widget())) {
      s.checkable = true;
      s.checked = p->tag() != 0;
    }
    return s;
  }

  // These names are exactly the strings doAction compares against: a switch offers toggle and
  // press, a button press, and a slider increase and decrease.
  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (controlRole() == ControlRole::kSwitch) names << toggleAction() << pressAction();
    if (controlRole() == ControlRole::kButton) names << pressAction();
    if (slider() != nullptr) names << increaseAction() << decreaseAction();
    return names;
  }

  // The dispatch goes by the widget's type, not its stored role. An OnOffPicture flips on toggle
  // or press, a ClickLabel runs press(), and a slider moves one step: increase at 5 asks for 6,
  // which QSlider keeps within its range. Anything else goes to the base class.
  void doAction(const QString& name) override {
    if (auto* p = dynamic_cast<OnOffPicture*>(widget());
        p != nullptr && (name == toggleAction() || name == pressAction())) {
      p->click();
      return;
    }
    if (auto* l = dynamic_cast<ClickLabel*>(widget()); l != nullptr && name == pressAction()) {
      l->press();
      return;
    }
    if (QSlider* s = slider();
        s != nullptr && (name == increaseAction() || name == decreaseAction())) {
      s->setValue(s->value() + (name == increaseAction() ? 1 : -1));
      return;
    }
    QAccessibleWidget::doAction(name);
  }

  // QAccessibleValueInterface, for sliders.
  QVariant currentValue() const override { return slider()->value(); }
  // A QVariant that does not convert to an int gives 0, so such a value moves the slider to 0 or
  // to its nearest bound.
  void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return slider()->maximum(); }
  QVariant minimumValue() const override { return slider()->minimum(); }
  // The step of 1 matches the single-step move of the increase and decrease actions.
  QVariant minimumStepSize() const override { return 1; }

 private:
  QSlider* slider() const { return qobject_cast<QSlider*>(widget()); }
  // The checks run in a fixed order: an attached value label wins, then a switch's ON/OFF, then
  // the widget's own label text, then the slider's number. A widget matching none of these has an
  // empty value.
  QString valueText() const {
    const auto* label = qobject_cast<QLabel*>(widget()->property(kValueLabel).value<QObject*>());
    if (label != nullptr) return label->text().trimmed();
    if (const auto* p = dynamic_cast<const OnOffPicture*>(widget())) {
      return p->tag() != 0 ? QStringLiteral("ON") : QStringLiteral("OFF");
    }
    if (const auto* l = qobject_cast<const QLabel*>(widget())) return l->text().trimmed();
    if (const QSlider* s = slider()) return QString::number(s->value());
    return {};
  }
  // This runs only for widgets the factory accepted, so the property is always present here.
  ControlRole controlRole() const {
    return static_cast<ControlRole>(widget()->property(kRole).toInt());
  }
};

// Returning null for non-widgets and unmarked widgets lets Qt fall back to its own interfaces; the
// class-name argument is ignored.
QAccessibleInterface* controlFactory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (widget == nullptr) return nullptr;
  const QVariant role = widget->property(kRole);
  if (!role.isValid()) return nullptr;
  return new ControlAccessible(widget);
}

}  // namespace

// The function-static flag keeps the factory from being installed twice, since every markControl
// call comes through here.
void installAccessibility() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(controlFactory);
}

// A null valueLabel leaves any label stored by an earlier call in place.
void markControl(QWidget* control, ControlRole role, QLabel* valueLabel) {
  if (control == nullptr) return;
  installAccessibility();
  control->setProperty(kRole, static_cast<int>(role));
  if (valueLabel != nullptr) {
    control->setProperty(kValueLabel, QVariant::fromValue<QObject*>(valueLabel));
  }
}

void describeControl(QWidget* control, const QString& name, ControlRole role, QLabel* valueLabel) {
  if (control == nullptr) return;
  // The role first: naming a control may already ask for its interface.
  markControl(control, role, valueLabel);
  control->setAccessibleName(name);
}

}  // namespace quillon
