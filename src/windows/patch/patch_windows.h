// Loads the windows of the patch editor into the main window: the panels F_Patch, E_Tone,
// G_Partial, N_Patch and the patch bank window Bn_PATCH, the patch tool windows and the wave
// selector, each registered under its name for the view switch and the tool-window switch.
#pragma once

namespace quillon {

class Application;
class AMAIN;

void loadPatchWindows(Application& app, AMAIN& main);

}  // namespace quillon
