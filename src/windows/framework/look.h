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

}  // namespace quillon
