// What the patch and rhythm editors' windows cost: the time to open E_Tone, F_Patch, RR_Rhythm
// and R_Tone filled from the image (becoming active: bindings, Set_Form, the request, then the
// first paint), the time of a key change in R_Tone from the scroll bar's event to the refilled
// window, and the CPU time of one slider event, from the Qt key event to the bytes handed to
// the output port. Figures only; nothing here passes or fails. Runs offscreen against the
// virtual module.
#include <QApplication>
#include <QScrollBar>
#include <QSlider>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/app_fixture.h"
#include "windows/main/amain.h"
#include "windows/patch/f_patch.h"
#include "windows/patch/patch_tools.h"
#include "windows/rhythm/r_tone.h"
#include "windows/rhythm/rr_rhythm.h"

using namespace quillon;
using namespace quillon::bench;

namespace {

// Opens a panel again and again: shown (it becomes active and fills itself), laid out and
// painted once.
Figures openTimes(QWidget* window, int times) {
  std::vector<double> ms;
  for (int i = 0; i < times; ++i) {
    window->hide();
    QApplication::processEvents();
    const auto start = std::chrono::steady_clock::now();
    window->show();
    window->repaint();
    QApplication::processEvents();
    ms.push_back(wallMs(start));
  }
  return summary(ms);
}

}  // namespace

int main(int argc, char** argv) {
  AppFixture fixture(argc, argv);
  if (!fixture.start()) return 1;
  AMAIN& main = fixture.main();
  main.resize(1320, 860);
  main.viewSwitch(2);
  auto* patch = dynamic_cast<F_Patch*>(main.panel(WindowId::F_Patch));
  if (patch == nullptr) return 1;
  patch->selectSwitch();
  QApplication::processEvents();
  // Only the windows are measured: what is asked for goes nowhere.
  fixture.countOutput();

  const int kOpens = 40;
  const Figures tone = openTimes(main.panel(WindowId::E_Tone), kOpens);
  const Figures common = openTimes(patch, kOpens);
  std::printf("open E_Tone filled from the image: median %.2f ms, worst %.2f ms (%d opens)\n",
              tone.median, tone.worst, kOpens);
  std::printf("open F_Patch filled from the image: median %.2f ms, worst %.2f ms (%d opens)\n",
              common.median, common.worst, kOpens);

  // Slider events: arrow keys on the TVF cutoff slider, each one data set.
  main.patchToolSwitch(41);
  QApplication::processEvents();
  auto* tvf = dynamic_cast<EditorWindow*>(main.toolWindow(WindowId::E_TVF));
  if (tvf == nullptr) return 1;
  QSlider* cutoff = tvf->slider(73);
  cutoff->setValue(64);
  const int kEvents = 20000;
  const SliderEvents events = fixture.slide(cutoff, kEvents);
  std::printf("slider event to the port: %.4f ms CPU per event (%d key events, %zu data sets)\n",
              events.cpuMs, kEvents, events.sent);

  // The rhythm editor: the panel and the rhythm tone panel, and a key change.
  main.patchToolSwitch(100);
  main.viewSwitch(3);
  auto* rhythm = dynamic_cast<RR_Rhythm*>(main.panel(WindowId::RR_Rhythm));
  auto* keys = dynamic_cast<R_Tone*>(main.panel(WindowId::R_Tone));
  if (rhythm == nullptr || keys == nullptr) return 1;
  rhythm->selectSwitch();
  QApplication::processEvents();
  const Figures rhythmOpen = openTimes(rhythm, kOpens);
  const Figures toneOpen = openTimes(keys, kOpens);
  std::printf("open RR_Rhythm filled from the image: median %.2f ms, worst %.2f ms (%d opens)\n",
              rhythmOpen.median, rhythmOpen.worst, kOpens);
  std::printf("open R_Tone filled from the image: median %.2f ms, worst %.2f ms (%d opens)\n",
              toneOpen.median, toneOpen.worst, kOpens);
  std::vector<double> changes;
  for (int i = 0; i < 200; ++i) {
    const auto start = std::chrono::steady_clock::now();
    keys->KeyP()->setValue((i * 7) % 88);
    keys->repaint();
    changes.push_back(wallMs(start));
  }
  const Figures change = summary(changes);
  std::printf(
      "key change in R_Tone to the refilled window: median %.2f ms, worst %.2f ms "
      "(%zu changes)\n",
      change.median, change.worst, changes.size());
  std::printf(
      "targets: a window opens in under 50 ms; a key change under 20 ms; a slider event "
      "under 0.2 ms\n");
  return 0;
}
