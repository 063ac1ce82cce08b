/*
 * Creates the four effect windows and registers each with the host as a tool window, sizing each
 * to its contents. Only H_MFX is given readDefaults.
 */
#include "windows/effects/effect_windows.h"

#include "windows/effects/h_chorus_revb.h"
#include "windows/effects/h_fxmix.h"
#include "windows/effects/h_mfx.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"

namespace quillon {

void loadEffectWindows(WindowContext& context, WindowHost& host,
                       std::function<MfxDefaults()> readDefaults) {
  const std::pair<WindowId, EffectWindow*> windows[] = {
      {WindowId::H_MFX, new H_MFX(context, std::move(readDefaults))},
      {WindowId::H_Chorus, new H_Chorus(context)},
      {WindowId::H_Revb, new H_Revb(context)},
      {WindowId::H_FXMix, new H_FXMix(context)},
  };
  for (const auto& [id, window] : windows) {
    host.registerToolWindow(id, window);
    window->adjustSize();
  }
}

}  // namespace quillon
