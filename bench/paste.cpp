// How long a paste keeps the cable busy: a whole rhythm set (17,282 bytes) and a whole
// performance pasted into the item being edited, over a modelled 31,250-baud cable to the
// virtual module, in virtual time. The figure to watch is the ratio of the time from the paste
// to the last byte at the module, to the time the bytes need on the wire plus the gap the
// module needs before each later message of a burst: 1.00 means the cable never idles beyond
// those gaps. Also the CPU time of the paste itself (the undo step, the loop back through the
// dispatcher and the windows' refresh). Figures only; nothing here passes or fails.
#include <cstdio>
#include <random>

#include "bench/bench_support.h"
#include "midi/paced_output.h"
#include "params/param_editor.h"
#include "tests/support/rig.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

std::vector<Byte> randomItem(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Byte> item(size);
  for (Byte& b : item) b = static_cast<Byte>(random() % 128);
  return item;
}

void paste(const char* what, Mode mode, CopyKind kind, int parts, bool throughQueue) {
  test::Rig rig(LinkModel::din());
  rig.setPartCount(parts);
  WireClock wire(rig.clock, rig.tap);
  const PacingSettings pacing;
  PacedOutput paced(rig.clock, wire, pacing);
  rig.session.setOutput(&paced);
  ParamEditor editor(rig.engine);
  rig.session.edit.EditMode = mode;
  const Layout layout = layoutOf(kind);
  const std::size_t size = layout == Layout::kRhythm ? kRhythmSize : kPerformanceSize;
  *rig.session.clips.slot(layout, std::nullopt) = {randomItem(size, 3)};

  const Micros start = rig.clock.now();
  const double cpu0 = cpuSeconds();
  if (throughQueue) {
    editor.copyPaste().queuePaste(kind);
  } else {
    editor.copyPaste().pasteItem(kind);
  }
  const double cpu = cpuSeconds() - cpu0;
  rig.run();
  if (wire.left.empty()) return;

  auto onWire = [&](std::size_t bytes) {
    return Micros{static_cast<std::int64_t>(bytes) * 10'000'000 / pacing.assumedBaud};
  };
  Micros ideal{0};
  std::size_t bytes = 0;
  for (const WireClock::Left& l : wire.left) {
    ideal += onWire(l.message.size());
    bytes += l.message.size();
  }
  ideal += pacing.burstGap * static_cast<std::int64_t>(wire.left.size() - 1);
  const Micros measured = wire.left.back().at + onWire(wire.left.back().message.size()) - start;
  std::printf(
      "%-34s %3zu messages %6zu bytes  %6.3f s to the last byte, wire + gaps %6.3f s, "
      "ratio %5.3f  (paste %5.1f ms CPU)\n",
      what, wire.left.size(), bytes, static_cast<double>(measured.count()) / 1e6,
      static_cast<double>(ideal.count()) / 1e6,
      static_cast<double>(measured.count()) / static_cast<double>(ideal.count()), cpu * 1e3);
}

}  // namespace

int main() {
  std::printf("paste over a modelled DIN cable, 20 ms before each later message of the burst\n");
  paste("rhythm set", Mode::kRhythm, CopyKind::kRhythmBuffer, 16, false);
  paste("rhythm set, through the window", Mode::kRhythm, CopyKind::kRhythmBuffer, 16, true);
  paste("performance, 16 parts", Mode::kPerformance, CopyKind::kPerformanceBuffer, 16, false);
  paste("performance, 32 parts", Mode::kPerformance, CopyKind::kPerformanceBuffer, 32, false);
  paste("performance, through the window", Mode::kPerformance, CopyKind::kPerformanceBuffer, 16,
        true);
  return 0;
}
