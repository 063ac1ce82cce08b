// The system windows: A_SYS and the scale tune window it opens.
#pragma once

namespace quillon {

struct WindowContext;
class WindowHost;

void loadSystemWindows(WindowContext& context, WindowHost& host);

}  // namespace quillon
