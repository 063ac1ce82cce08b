// Any bytes as a .syx file or a Standard MIDI File, imported through the receive dispatcher:
// no crash, no image size change, nothing written past a block, nothing sent.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "device/engine.h"
#include "files/sysex_file.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> bytes(data, size);
  const SplitMessages read = readSysexFile(bytes);
  for (const Message& m : read.messages) {
    if (m.size() < 2 || m.front() != 0xF0 || m.back() != 0xF7) std::abort();
  }
  // One session for every input, as a long-running program would have.
  static ManualScheduler clock;
  static Session session;
  static Engine engine(session, clock);
  const ImportReport report = importSysex(engine, read);
  if (report.imported + report.refused + report.skipped.total() != read.messages.size()) {
    std::abort();
  }
  if (read.problems.kept().size() > ProblemList::kKept) std::abort();
  clock.runUntilIdle();
  if (session.XV_Buffer.size() != kBufferSize || session.XV_UserData.size() != kUserSize ||
      session.XV_Buffer.bytes().back() != 0 || session.XV_UserData.bytes().back() != 0 ||
      session.SentLog.size() != 0) {
    std::abort();
  }
  return 0;
}
