// The effect windows: H_MFX, H_Chorus, H_Revb and the effect level mix H_FXMix, registered
// with the host as tool windows of the main window.
#pragma once

#include <functional>

#include "params/mfx_catalogue.h"

namespace quillon {

struct WindowContext;
class WindowHost;

// `readDefaults` reads presetmfx.dat for the MFX window, once, when it is first shown.
void loadEffectWindows(WindowContext& context, WindowHost& host,
                       std::function<MfxDefaults()> readDefaults);

}  // namespace quillon
