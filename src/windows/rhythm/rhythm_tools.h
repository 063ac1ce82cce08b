// The rhythm tool windows, declarations of the editor-window framework: RR_ComOut on the rhythm
// set's common block, R_TonePar, R_Send and R_WMT on the current key's rhythm tone, and the
// envelope windows R_PIT, R_TVF and R_TVA on the framework's envelope window. Each carries
// BeatMe, the audition of the current key.
#pragma once

#include "device/window_id.h"
#include "windows/framework/editor_window.h"

namespace quillon {

WindowSpec rhythmToolSpec(WindowId id);
EditorWindow* makeRhythmToolWindow(WindowContext& context, WindowId id, QWidget* parent = nullptr);

}  // namespace quillon
