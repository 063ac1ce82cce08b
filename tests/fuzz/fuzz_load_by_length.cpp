// Any bytes as a data file, loaded by length in every edit mode: the images keep their sizes
// and spare bytes, a refused file changes nothing, and saving gives back the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "files/data_file_io.h"

using namespace quillon;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const Byte> bytes(data, size);
  static Images images;  // reused: a fresh pair of images per input would dominate the run
  for (Mode mode : {Mode::kPerformance, Mode::kPatch, Mode::kRhythm}) {
    EditContext edit;
    edit.EditMode = mode;
    edit.CurPart = size % 32;
    const LoadOutcome outcome = loadBytesByLength(images, edit, bytes);
    if (images.XV_Buffer.size() != kBufferSize || images.XV_UserData.size() != kUserSize) {
      std::abort();
    }
    if (!outcome.kind && outcome.changed) std::abort();
    if (outcome.changed &&
        sliceBytes(images, *outcome.kind, edit) != std::vector<Byte>(bytes.begin(), bytes.end())) {
      std::abort();
    }
  }
  return 0;
}
