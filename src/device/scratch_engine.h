// A session with its engine and no port, on a clock that only moves when told: a file's data
// sets imported into it land in its own images, and nothing is sent anywhere. The command
// line and the librarians' import read exclusive files through one.
#pragma once

#include "device/engine.h"
#include "device/session.h"
#include "midi/scheduler.h"

namespace quillon {

struct ScratchEngine {
  ManualScheduler clock;
  Session session;
  Engine engine{session, clock};
};

}  // namespace quillon
