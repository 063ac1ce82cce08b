#include "windows/patch/patch_windows.h"

#include "app/application.h"
#include "windows/banks/bn_patch.h"
#include "windows/banks/w_wave_sel.h"
#include "windows/main/amain.h"
#include "windows/main/window_names.h"
#include "windows/patch/e_tone.h"
#include "windows/patch/f_patch.h"
#include "windows/patch/f_tmt.h"
#include "windows/patch/g_partial.h"
#include "windows/patch/n_patch.h"
#include "windows/patch/patch_tools.h"

namespace quillon {

void loadPatchWindows(Application& app, AMAIN& main) {
  auto panel = [&](const char* name, QWidget* w) {
    w->adjustSize();
    main.registerPanel(name, w);
  };
  panel(names::F_Patch, new F_Patch(app));
  panel(names::E_Tone, new E_Tone(app));
  panel(names::G_Partial, new G_Partial(app));
  panel(names::N_Patch, new N_Patch(app));
  panel(names::Bn_PATCH, new Bn_PATCH(app));

  for (const char* name :
       {names::F_ComOut, names::F_PchMatrix, names::E_TonePar, names::E_Send, names::E_CntSw,
        names::E_LFO, names::E_PIT, names::E_TVF, names::E_TVA, names::G_Split}) {
    if (EditorWindow* w = makePatchToolWindow(app, name)) {
      w->adjustSize();
      main.registerToolWindow(name, w);
    }
  }
  auto* tmt = new TmtWindow(app);
  tmt->adjustSize();
  main.registerToolWindow(names::F_TMT, tmt);
  main.registerToolWindow(names::WaveSelector, new W_WaveSel(app));

  // The core opens and closes the tone and split-key panels by the patch type.
  app.views.onAction(Action::kOpenWindow, &main, [&main](const WindowAction& a) {
    if (QWidget* w = main.panel(a.text)) {
      if (QWidget* patch = main.panel(names::F_Patch)) w->move(patch->x() + patch->width(), 0);
      w->show();
      w->raise();
    } else if (QWidget* t = main.toolWindow(a.text)) {
      t->show();
    }
  });
  app.views.onAction(Action::kCloseWindow, &main, [&main](const WindowAction& a) {
    if (QWidget* w = main.panel(a.text)) w->hide();
    if (QWidget* t = main.toolWindow(a.text)) t->hide();
  });
}

}  // namespace quillon
