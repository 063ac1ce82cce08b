// The scale tune window "Patch Scale Tune": the scale tune switch and the twelve scale tune
// values of system common (C to B), filled from the image when it becomes active.
#pragma once

#include "windows/framework/editor_window.h"

namespace quillon {

WindowSpec tuneDeclaration();
EditorWindow* makeTuneWindow(WindowContext& context, QWidget* parent = nullptr);

}  // namespace quillon
