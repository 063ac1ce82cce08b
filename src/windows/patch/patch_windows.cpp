/*
 * Creates every patch editor window and registers it with the host. The five panels are registered
 * first, then each patch tool window that makePatchToolWindow can build, then the wave selector.
 * Finally it hooks the open and close actions that show and hide panels by identity.
 */
#include "windows/patch/patch_windows.h"

#include "windows/banks/bn_patch.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/patch/e_tone.h"
#include "windows/patch/f_patch.h"
#include "windows/patch/g_partial.h"
#include "windows/patch/n_patch.h"
#include "windows/patch/patch_tools.h"

namespace quillon {

void loadPatchWindows(WindowContext& context, WindowHost& host) {
  using W = WindowId;
  // Each panel is registered before adjustSize, which sizes it to its contents.
  auto panel = [&](WindowId id, QWidget* w) {
    host.registerPanel(id, w);
    w->adjustSize();
  };
  panel(W::F_Patch, new F_Patch(context));
  panel(W::E_Tone, new E_Tone(context));
  panel(W::G_Partial, new G_Partial(context));
  panel(W::N_Patch, new N_Patch(context));
  panel(W::Bn_PATCH, new Bn_PATCH(context));

  for (WindowId id : {W::F_ComOut, W::F_PchMatrix, W::F_TMT, W::E_TonePar, W::E_Send, W::E_CntSw,
                      W::E_LFO, W::E_PIT, W::E_TVF, W::E_TVA, W::G_Split}) {
    // An identity without a spec yields nullptr and is skipped, not registered.
    if (EditorWindow* w = makePatchToolWindow(context, id)) {
      host.registerToolWindow(id, w);
      w->adjustSize();
    }
  }
  host.registerToolWindow(W::W_WaveSel, new W_WaveSel(context));

  // The core opens and closes the tone and split-key panels by the patch type.
  context.views.onAction<action::OpenWindow>(&host, [&host](const action::OpenWindow& a) {
    // Only the tone and partial panels react. Each is placed just right of F_Patch, at F_Patch's
    // width when the action arrives.
    if (a.window != W::E_Tone && a.window != W::G_Partial) return;
    host.move(a.window, host.width(W::F_Patch), 0);
    host.show(a.window);
  });
  context.views.onAction<action::CloseWindow>(
      &host, [&host](const action::CloseWindow& a) { host.hide(a.window); });
}

}  // namespace quillon
