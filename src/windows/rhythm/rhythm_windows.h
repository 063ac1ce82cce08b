// Loads the windows of the rhythm editor into the window host: the panels RR_Rhythm, R_Tone,
// N_Rhythm and the rhythm bank window Bn_RHYTHM, the rhythm tool windows and the rhythm
// parameter mix, each registered under its identity for the view switch and the rhythm
// tool-window switch.
#pragma once

namespace quillon {

class WindowHost;
struct WindowContext;

void loadRhythmWindows(WindowContext& context, WindowHost& host);

}  // namespace quillon
