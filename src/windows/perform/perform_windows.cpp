/*
 * Builds the performance panel, the part panel and the performance bank window as host panels, and
 * the patch selector as a tool window, sizing each after it is registered.
 */
#include "windows/perform/perform_windows.h"

#include "windows/banks/bn_perf.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/perform/d_part.h"
#include "windows/perform/d_patch_sel.h"
#include "windows/perform/d_perform.h"

namespace quillon {

void loadPerformWindows(WindowContext& context, WindowHost& host) {
  using W = WindowId;
  auto panel = [&](WindowId id, QWidget* w) {
    host.registerPanel(id, w);
    w->adjustSize();
  };
  panel(W::D_Perform, new D_Perform(context));
  panel(W::D_Part, new D_Part(context));
  panel(W::Bn_PERF, new Bn_PERF(context));
  // The selector goes through registerToolWindow rather than the panel helper.
  auto* selector = new D_PatchSel(context);
  host.registerToolWindow(W::D_PatchSel, selector);
  selector->adjustSize();
}

}  // namespace quillon
