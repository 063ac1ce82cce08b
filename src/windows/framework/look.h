// The program's look: one style sheet (black grids, cyan and light-pink text on dark
// backgrounds) and the one conversion of the window sizes given in twips.
#pragma once

#include <QString>

class QWidget;

namespace quillon {

// 1 twip = 1/1440 inch at the screen's logical resolution: pixels for a length in twips.
int twips(const QWidget* widget, double twipCount);
// The application's style sheet.
QString styleSheet();
// Sets the style sheet and the colours a style sheet does not reach (links).
void applyLook();
// Gives a widget one of the style sheet's looks ("value": a value label, cyan; dim when
// disabled). The style sheet, not the widget, says how each look reads enabled and disabled.
void setLook(QWidget* widget, const char* look);
// A tool tip that follows the widget's enabled state: why it cannot be used while disabled.
void setEnabledTips(QWidget* widget, const QString& enabled, const QString& disabled);

}  // namespace quillon
