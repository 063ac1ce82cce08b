// What undo costs: CPU time of undoing the largest step (a whole rhythm set written through
// the door as one step, as a paste writes it) from the call to the last data set queued in the
// paced output, with the rhythm editor's windows open; the memory of a 1,000-step history of
// single-parameter steps and of rhythm-set pastes; and an A/B compare switch of a performance.
// Figures only; nothing here passes or fails.
#include <cstdio>
#include <random>

#include "bench/bench_support.h"
#include "device/engine.h"
#include "midi/paced_output.h"
#include "params/param_editor.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

// The rhythm, patch and performance editors' windows open.
constexpr WindowId kEditors[] = {
    WindowId::RR_Rhythm, WindowId::R_Tone, WindowId::R_WMT,   WindowId::R_TVF,  WindowId::R_TVA,
    WindowId::RR_ComOut, WindowId::MixerR, WindowId::F_Patch, WindowId::E_Tone, WindowId::E_TVF,
    WindowId::D_Perform, WindowId::D_Part, WindowId::MixerP};

struct Setup : CoreFixture {
  explicit Setup(Mode mode) : CoreFixture(Output::kPaced, mode) { open(kEditors); }
};

// Every block of the temporary rhythm set written through the door as one step.
void pasteRhythmSet(Setup& s, std::mt19937& random) {
  EditHistory::Gesture paste(s.editor.history(), "Paste Rhythm Set");
  for (const ItemBlock& b : itemBlocks(ItemKind::kRhythm, kTemporaryIndex)) {
    std::vector<Byte> bytes(b.size);
    for (Byte& x : bytes) x = static_cast<Byte>(random() % 128);
    s.editor.writeBytes(b.ref, 0, bytes);
    s.editor.sendBytes(b.ref, 0, bytes);
  }
}

void undoLargestStep() {
  Setup s(Mode::kRhythm);
  std::mt19937 random(7);
  pasteRhythmSet(s, random);
  s.clock.runUntilIdle();
  EditHistory& h = s.editor.history();
  constexpr int kRounds = 20;
  double undoCpu = 0;
  double redoCpu = 0;
  std::size_t messages = 0;
  std::size_t bytes = 0;
  for (int i = 0; i < kRounds; ++i) {
    const std::size_t m0 = s.paced.queued().messages + s.port.messages;
    const std::size_t b0 = s.paced.queued().bytes + s.port.bytes;
    double start = cpuSeconds();
    h.undo(EditArea::kRhythm);
    undoCpu += cpuSeconds() - start;
    messages = s.paced.queued().messages + s.port.messages - m0;
    bytes = s.paced.queued().bytes + s.port.bytes - b0;
    s.clock.runUntilIdle();  // the cable empties in virtual time
    start = cpuSeconds();
    h.redo(EditArea::kRhythm);
    redoCpu += cpuSeconds() - start;
    s.clock.runUntilIdle();
  }
  std::size_t stepBytes = 0;
  for (const EditRun& r : h.step(EditArea::kRhythm, 0).runs) stepBytes += r.before.size();
  std::printf(
      "undo of a rhythm-set paste (%zu bytes)  %8.2f ms CPU  (%zu data sets, %zu bytes "
      "queued; rhythm windows open)\n",
      stepBytes, undoCpu / kRounds * 1e3, messages, bytes);
  std::printf("redo of the same step                   %8.2f ms CPU\n", redoCpu / kRounds * 1e3);
}

void historyMemory() {
  {
    Setup s(Mode::kPatch);
    EditHistory& h = s.editor.history();
    const std::size_t empty = h.memoryBytes();
    const double start = cpuSeconds();
    for (int i = 0; i < 1000; ++i) {
      // A different parameter each time, as a session of edits goes: one step each.
      s.editor.SetTonePar(i % 4, 60 + i % 70, (i * 7) % 100 + 1);
      s.clock.advance(std::chrono::seconds(2));
    }
    const double cpu = cpuSeconds() - start;
    std::printf(
        "1,000 single-parameter steps             %8.1f KB  (%.0f bytes a step; %.1f us "
        "CPU an edit with its step)\n",
        static_cast<double>(h.memoryBytes() - empty) / 1024.0,
        static_cast<double>(h.memoryBytes() - empty) / 1000.0, cpu / 1000 * 1e6);
  }
  {
    Setup s(Mode::kRhythm);
    EditHistory& h = s.editor.history();
    std::mt19937 random(9);
    for (int i = 0; i < 1000; ++i) {
      pasteRhythmSet(s, random);
      s.paced.discardQueued();
    }
    std::printf("1,000 rhythm-set pastes (worst case)     %8.1f MB  (%zu steps kept)\n",
                static_cast<double>(h.memoryBytes()) / (1024.0 * 1024.0),
                h.steps(EditArea::kRhythm));
  }
}

void compareSwitch() {
  Setup s(Mode::kPerformance);
  AbCompare& c = s.editor.compare();
  c.press(EditArea::kPerformance);
  for (int p = 0; p < 16; ++p) s.editor.SetPartPar(p, 7, 50 + p);
  s.clock.runUntilIdle();
  const std::size_t m0 = s.paced.queued().messages + s.port.messages;
  const double start = cpuSeconds();
  c.press(EditArea::kPerformance);
  const double cpu = cpuSeconds() - start;
  std::printf(
      "compare switch of a 16-part performance  %8.2f ms CPU  (%zu data sets; A and B "
      "held in %.0f KB)\n",
      cpu * 1e3, s.paced.queued().messages + s.port.messages - m0,
      static_cast<double>(c.memoryBytes()) / 1024.0);
}

}  // namespace

int main() {
  undoLargestStep();
  historyMemory();
  compareSwitch();
  return 0;
}
