// Any bytes as a settings file: the reader never fails, the writer always gives its 50 lines
// (then the windows' places and the undo steps, if any) ended by CR LF, and what it writes reads
// back to the same settings.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/settings_file.h"
#include "files/text_lines.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Settings read = parseSettings(std::span<const Byte>(data, size));
  const std::vector<Byte> written = formatSettings(read);
  const auto lines = splitLines(written);
  // The 50 lines, the windows' places under their heading, and the undo steps under theirs
  // when they are not the default.
  const std::size_t expected = kSettingsLines +
                               (read.windows.empty() ? 0 : 1 + read.windows.size()) +
                               (read.undoSteps == kDefaultUndoSteps ? 0 : 2);
  if (lines.size() != expected || lines[0] != "[Editor]") std::abort();
  std::size_t endings = 0;
  for (std::size_t i = 0; i + 1 < written.size(); ++i) {
    if (written[i] == '\n' || (written[i] == '\r' && written[i + 1] == '\n')) ++endings;
  }
  if (endings != 2 * expected - 1 || written.back() != '\n') std::abort();
  // Written once, the file is stable: reading and writing it again changes nothing.
  const Settings again = parseSettings(written);
  if (again.inPort != read.inPort || again.outPort != read.outPort ||
      again.keyboardPort != read.keyboardPort || again.keyboardActivate != read.keyboardActivate ||
      again.midiChannelThru != read.midiChannelThru || again.slots != read.slots ||
      again.windows != read.windows || again.undoSteps != read.undoSteps ||
      formatSettings(again) != written) {
    std::abort();
  }
  return 0;
}
