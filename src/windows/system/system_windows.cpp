/*
 * Creates the system window and the scale tune window, registers each with the host as a tool
 * window under its id, then fits each to its contents.
 */
#include "windows/system/system_windows.h"

#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/system/a_sys.h"
#include "windows/system/a_tune.h"

namespace quillon {

void loadSystemWindows(WindowContext& context, WindowHost& host) {
  auto* sys = new A_SYS(context);
  host.registerToolWindow(WindowId::A_SYS, sys);
  sys->adjustSize();
  EditorWindow* tune = makeTuneWindow(context);
  host.registerToolWindow(WindowId::A_Tune, tune);
  tune->adjustSize();
}

}  // namespace quillon
