/*
 * Creates each rhythm window once and hands it to the window host under its identity, then sizes
 * it to its contents. The four panels go in as panels; the declared tool windows and R_pMix go in
 * as tool windows.
 */
#include "windows/rhythm/rhythm_windows.h"

#include "windows/banks/bn_rhythm.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/rhythm/n_rhythm.h"
#include "windows/rhythm/r_pmix.h"
#include "windows/rhythm/r_tone.h"
#include "windows/rhythm/rhythm_tools.h"
#include "windows/rhythm/rr_rhythm.h"

namespace quillon {

void loadRhythmWindows(WindowContext& context, WindowHost& host) {
  using W = WindowId;
  auto panel = [&](WindowId id, QWidget* w) {
    host.registerPanel(id, w);
    w->adjustSize();
  };
  panel(W::RR_Rhythm, new RR_Rhythm(context));
  panel(W::R_Tone, new R_Tone(context));
  panel(W::N_Rhythm, new N_Rhythm(context));
  panel(W::Bn_RHYTHM, new Bn_RHYTHM(context));
  for (WindowId id :
       {W::RR_ComOut, W::R_TonePar, W::R_Send, W::R_WMT, W::R_PIT, W::R_TVF, W::R_TVA}) {
    // A null result from makeRhythmToolWindow is skipped, never registered.
    if (EditorWindow* w = makeRhythmToolWindow(context, id)) {
      host.registerToolWindow(id, w);
      w->adjustSize();
    }
  }
  auto* mix = new R_pMix(context);
  host.registerToolWindow(W::R_pMix, mix);
  mix->adjustSize();
}

}  // namespace quillon
