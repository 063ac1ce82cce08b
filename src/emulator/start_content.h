// What the virtual module holds when it is switched on for the first time: the initialised
// sounds its own "initialise" gives, and a small user memory of patches, rhythm sets and
// performances made here, in code, so that the editor has real sounds to show and edit. Every
// value is written through the parameter tables and kept inside its parameter's range.
#pragma once

#include <string>
#include <vector>

#include "device/image.h"

namespace quillon {

// The module's "initialise" of one item: a patch with tone 1 sounding (full sustain, an open
// filter, short envelope times, the LFOs running without depth), a rhythm set whose keys are
// tuned to their own note with their first wave off, a performance whose part p listens on
// channel p and plays user patch p (part 10: user rhythm set 1). Named "INIT PATCH",
// "INIT RHYTHM", "INIT PERFORM".
void initialisePatch(Images& memory, ItemKind kind, int index);
void initialiseRhythmSet(Images& memory, ItemKind kind, int index);
void initialisePerformance(Images& memory, ItemKind kind, int index);
// The system area: master tune 440 Hz, full level, program changes and bank selects received,
// patches on channel 1, performances on channel 16, the effect master switches on.
void initialiseSystem(Images& memory);

// A fresh module: the system initialised; every item initialised; user patches 1-8, rhythm
// sets 1-3 and performances 1-3 made into named sounds; the temporary rhythm set a copy of
// the first kit; the temporary performance the first user performance with its parts' sounds.
// The temporary patch stays "INIT PATCH".
void writeStartContent(Images& memory);

// Names or values the start content asked for that the tables do not have (a wave name, a
// parameter name): empty when the content was written as meant. For tests.
const std::vector<std::string>& startContentProblems();

}  // namespace quillon
