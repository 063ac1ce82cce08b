// What a screen reader is told about the controls the framework builds: each has a name (its
// caption, with its section where captions repeat in a window) and reports as its value the
// text the window shows for it ("C4", "L64", "ON"), not a bare number. Sliders take values set
// through the accessibility interface; pictures and labels that react to clicks are pressed by
// its press action. Window thread only.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quillon {

enum class ControlRole { kSlider, kSwitch, kButton, kText };

// Installs, once, the interfaces of the described controls.
void installAccessibility();
// Marks a control as one of the framework's, with its role and the label whose text is its
// value (null: the control's own text, or ON/OFF for a switch). Marked as it is made, before
// anything about it can reach an assistive technology.
void markControl(QWidget* control, ControlRole role, QLabel* valueLabel = nullptr);
// Marks a control and gives it its accessible name.
void describeControl(QWidget* control, const QString& name, ControlRole role,
                     QLabel* valueLabel = nullptr);

}  // namespace quillon
