// The performance tool windows: D_Zones, D_Midi, D_Reserv and D_MFXsource, registered with the
// host under their identities. D_Zones, D_Midi and D_Reserv open with host.show(id);
// D_MFXsource is told which effect's source it chooses first: openEffectSource.
#pragma once

namespace quillon {

class WindowHost;
struct WindowContext;

void loadPerformTools(WindowContext& context, WindowHost& host);

// Shows D_MFXsource, modal, for the source at performance common offset 48-52 (MFX 1-3,
// chorus, reverb). False for another offset, or when the window is not registered.
bool openEffectSource(WindowHost& host, int offset);

}  // namespace quillon
