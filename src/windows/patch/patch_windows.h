// Loads the windows of the patch editor into the window host: the panels F_Patch, E_Tone,
// G_Partial, N_Patch and the patch bank window Bn_PATCH, the patch tool windows and the wave
// selector, each registered under its identity for the view switch and the tool-window
// switch.
#pragma once

namespace quillon {

class WindowHost;
struct WindowContext;

void loadPatchWindows(WindowContext& context, WindowHost& host);

}  // namespace quillon
