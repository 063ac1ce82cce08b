// What an edit costs: CPU time of one single-parameter edit from the set operation to the
// bytes handed to the output port, and of dispatching a whole temporary area (every block of
// XV_Buffer as one data set) through the receive dispatcher with recording views attached and
// the editor windows open; and how soon a dragged slider's values reach the cable, alone and
// during a burst. Figures only; nothing here passes or fails.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <random>

#include "bench/bench_support.h"
#include "device/engine.h"
#include "midi/midi_port.h"
#include "midi/paced_output.h"
#include "params/param_editor.h"
#include "tests/support/recording.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

// The editor windows open while the user edits.
constexpr WindowId kEditors[] = {WindowId::F_Patch,   WindowId::E_Tone,    WindowId::E_TVF,
                                 WindowId::E_LFO,     WindowId::F_ComOut,  WindowId::F_TMT,
                                 WindowId::G_Split,   WindowId::D_Perform, WindowId::D_Part,
                                 WindowId::D_Reserv,  WindowId::D_Midi,    WindowId::N_Patch,
                                 WindowId::RR_Rhythm, WindowId::R_Tone,    WindowId::R_WMT,
                                 WindowId::RR_ComOut, WindowId::MixerT};

void timeEdits(const char* what, Mode mode, const std::function<void(ParamEditor&, int)>& edit) {
  CoreFixture s(CoreFixture::Output::kDirect, mode);
  s.open(kEditors);
  constexpr int kEdits = 200'000;
  const double start = cpuSeconds();
  for (int i = 0; i < kEdits; ++i) edit(s.editor, i);
  const double cpu = cpuSeconds() - start;
  std::printf("%-44s %8.2f us CPU per edit  (%zu messages, %zu bytes to the port, %zu shown)\n",
              what, cpu / kEdits * 1e6, s.port.messages, s.port.bytes, s.counting.shown);
}

// Every block of XV_Buffer, as the module would send it.
std::vector<Message> wholeTemporaryArea(const Images& images) {
  std::vector<Message> out;
  for (const ItemDef& item : allItems()) {
    if (item.image != ImageId::kBuffer) continue;
    for (int index = 0; index < item.count; ++index) {
      for (const BlockDef& b : blocksOf(item.layout)) {
        for (int r = 0; r < b.count; ++r) {
          const BlockRef ref{item.kind, index, b.id, r};
          const auto address = blockAddress(ref);
          if (!address) continue;
          out.push_back(frameDT1(makeSyxHeader(0x10), *address, readBlock(images, ref, 0, b.size)));
        }
      }
    }
  }
  return out;
}

void timeDump(const char* what, Mode mode) {
  test::RecordingViews views;
  CoreFixture s(CoreFixture::Output::kDirect, mode, &views);
  s.open(kEditors);
  Images source;
  std::mt19937 random(5);
  std::vector<Byte> bytes(source.XV_Buffer.size());
  for (Byte& b : bytes) b = static_cast<Byte>(random() % 128);
  (void)source.XV_Buffer.assign(bytes);
  const auto messages = wholeTemporaryArea(source);
  std::size_t total = 0;
  for (const Message& m : messages) total += m.size();

  const double start = cpuSeconds();
  for (const Message& m : messages) s.engine.dispatcher.onModuleInput(m);
  const double cpu = cpuSeconds() - start;
  std::printf("%-44s %8.2f ms CPU  (%zu data sets, %zu bytes; %zu values shown, %zu sent back)\n",
              what, cpu * 1e3, messages.size(), total, views.shown.size(), s.port.messages);
}

// A slider dragged for two seconds at 200 or 1,000 events a second over a 31,250-baud cable,
// in virtual time, with and without coalescing; alone, and while a rhythm set is being sent as
// a paced burst. How many data sets reach the wire, how long after its event a value starts on
// the wire (worst and mean), how late the last value arrives, and when the burst ends.
void drag(bool coalesce, bool behindBurst, int perSecond) {
  NoViews views;
  ManualScheduler clock;
  test::RecordingPort port;
  int events = 0;
  WireClock wire(clock, port, &events);
  PacingSettings pacing;
  pacing.coalesceEdits = coalesce;
  PacedOutput paced(clock, wire, pacing);
  Session session(views);
  session.setOutput(&paced);
  Engine engine(session, clock);
  ParamEditor editor(engine);
  session.edit.EditMode = Mode::kPatch;
  if (behindBurst) {
    (void)engine.transmit.sendItem(ItemKind::kRhythm, kTemporaryIndex,
                                   readItem(session.images, ItemKind::kRhythm, kTemporaryIndex),
                                   false);
  }
  const int kEvents = 2 * perSecond;  // two seconds
  std::vector<Micros> madeAt;
  for (int i = 0; i < kEvents; ++i) {
    madeAt.push_back(clock.now());
    ++events;
    editor.SetTonePar(0, 73, i % 128);
    clock.advance(Micros{1'000'000 / perSecond});
  }
  const Micros lastEdit = clock.now();
  clock.runUntilIdle();
  // The cutoff of tone 1: 1F 00 20 49. The burst's later rhythm tones go to 1F 11 xx xx; the
  // last of them is the burst's last message.
  std::vector<const WireClock::Left*> edits;
  Micros burstEnd{0};
  for (const WireClock::Left& l : wire.left) {
    const Message& m = l.message;
    if (m.size() == 13 && m[6] == 0x1F && m[7] == 0 && m[8] == 0x20 && m[9] == 0x49) {
      edits.push_back(&l);
    }
    if (m.size() > 12 && m[6] == 0x1F && m[7] == 0x11) burstEnd = l.at;
  }
  // The data set that carries an event's value (or a newer one): one by one, the event's own;
  // coalesced, the first to leave after the event.
  Micros worst{0};
  Micros total{0};
  for (int i = 0; i < kEvents; ++i) {
    const WireClock::Left* carrier = nullptr;
    if (!coalesce) {
      if (static_cast<std::size_t>(i) < edits.size()) carrier = edits[static_cast<std::size_t>(i)];
    } else {
      for (const WireClock::Left* e : edits) {
        if (e->events > i) {
          carrier = e;
          break;
        }
      }
    }
    if (carrier == nullptr) continue;
    const Micros latency = carrier->at - madeAt[static_cast<std::size_t>(i)];
    worst = std::max(worst, latency);
    total += latency;
  }
  std::printf(
      "%4d/s %-26s %-11s %4zu of %4d edits on the wire; on the wire after %6.1f ms at worst, "
      "%6.1f ms mean; the last %7.1f ms after",
      perSecond, behindBurst ? "during a rhythm-set burst" : "alone",
      coalesce ? "coalesced" : "one by one", edits.size(), kEvents,
      static_cast<double>(worst.count()) / 1000.0,
      static_cast<double>(total.count()) / 1000.0 / kEvents,
      static_cast<double>((clock.now() - lastEdit).count()) / 1000.0);
  if (behindBurst) {
    std::printf("; the burst's last message leaves at %5.2f s",
                static_cast<double>(burstEnd.count()) / 1e6);
  }
  std::printf("\n");
}

}  // namespace

int main() {
  std::printf("single-parameter edits, set operation to output port (17 windows open)\n");
  timeEdits("tone TVF cutoff, current tone", Mode::kPatch,
            [](ParamEditor& e, int i) { e.SetTonePar(0, 73, i % 128); });
  timeEdits("tone LFO1 rate (two nibbles)", Mode::kPatch,
            [](ParamEditor& e, int i) { e.SetTonePar(0, 110, i % 150); });
  timeEdits("patch common level", Mode::kPatch,
            [](ParamEditor& e, int i) { e.SetPatchPar(14, i % 128); });
  timeEdits("rhythm wave level, current key", Mode::kRhythm,
            [](ParamEditor& e, int i) { e.SetRhyWavePar(0, 57, i % 128); });
  timeEdits("part level", Mode::kPerformance,
            [](ParamEditor& e, int i) { e.SetPartPar(i % 16, 7, i % 128); });
  std::printf("\nwhole temporary area through the receive dispatcher (recording views)\n");
  timeDump("patch view", Mode::kPatch);
  timeDump("performance view", Mode::kPerformance);
  timeDump("rhythm view", Mode::kRhythm);
  std::printf("\nslider drag for 2 s, 31,250-baud cable (virtual time)\n");
  for (const int rate : {200, 1000}) {
    for (const bool burst : {false, true}) {
      for (const bool coalesce : {false, true}) drag(coalesce, burst, rate);
    }
  }
  return 0;
}
