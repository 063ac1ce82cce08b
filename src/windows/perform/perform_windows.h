// The performance editor's own windows registered with the host: the performance panel, the
// part panel, the performance bank window and the part's patch selector.
#pragma once

namespace quillon {

struct WindowContext;
class WindowHost;

void loadPerformWindows(WindowContext& context, WindowHost& host);

}  // namespace quillon
