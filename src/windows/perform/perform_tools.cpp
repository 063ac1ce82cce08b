/*
 * Builds the four performance tool windows and registers each with the host; openEffectSource
 * checks the offset range and that the host holds D_MFXsource before pointing it at the offset and
 * showing it.
 */
#include "windows/perform/perform_tools.h"

#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/perform/d_mfxsource.h"
#include "windows/perform/d_midi.h"
#include "windows/perform/d_reserv.h"
#include "windows/perform/d_zones.h"

namespace quillon {

void loadPerformTools(WindowContext& context, WindowHost& host) {
  using W = WindowId;
  auto tool = [&](WindowId id, QWidget* w) {
    // A window the host refuses is deleted here, since nothing else owns it; only registered
    // windows get sized.
    if (!host.registerToolWindow(id, w)) {
      delete w;
      return;
    }
    w->adjustSize();
  };
  tool(W::D_Zones, new D_Zones(context));
  tool(W::D_Midi, new D_Midi(context));
  tool(W::D_Reserv, new D_Reserv(context));
  tool(W::D_MFXsource, new D_MFXsource(context));
}

bool openEffectSource(WindowHost& host, int offset) {
  if (offset < 48 || offset > 52) return false;
  auto* w = dynamic_cast<D_MFXsource*>(host.window(WindowId::D_MFXsource));
  if (w == nullptr) return false;
  w->setOffset(offset);
  host.show(WindowId::D_MFXsource);
  return true;
}

}  // namespace quillon
