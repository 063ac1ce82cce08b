// What the part panel costs: D_Part filled from the image for all 32 parts (its Set_Form, the
// grid's cells drawn), and the CPU time of one slider event in it, from the Qt key event to the
// bytes handed to the output port. Figures only; nothing here passes or fails. Runs offscreen
// against the virtual module of an XV-5080 (32 parts).
#include <QApplication>
#include <QSlider>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/app_fixture.h"
#include "params/param_editor.h"
#include "windows/main/amain.h"
#include "windows/perform/d_part.h"
#include "windows/perform/d_perform.h"

using namespace quillon;
using namespace quillon::bench;

int main(int argc, char** argv) {
  AppFixture fixture(argc, argv);
  if (!fixture.start()) return 1;
  Application& app = fixture.app();
  app.session.setPartCount(32);
  AMAIN& main = fixture.main();
  main.resize(1320, 860);
  main.viewSwitch(1);
  auto* perform = dynamic_cast<D_Perform*>(main.panel(WindowId::D_Perform));
  auto* parts = dynamic_cast<D_Part*>(main.panel(WindowId::D_Part));
  if (perform == nullptr || parts == nullptr) return 1;
  if (perform->bankShowing()) perform->selectSwitch();
  QApplication::processEvents();
  // Only the windows are measured: what is asked for goes nowhere.
  fixture.countOutput();

  std::vector<double> fills;
  for (int i = 0; i < 40; ++i) {
    const auto start = std::chrono::steady_clock::now();
    parts->fill();
    parts->repaint();
    QApplication::processEvents();
    fills.push_back(wallMs(start));
  }
  const Figures fill = summary(fills);
  std::printf("D_Part filled from the image, 32 parts: median %.2f ms, worst %.2f ms (%zu fills)\n",
              fill.median, fill.worst, fills.size());

  // Slider events: arrow keys on the part panel's slider over part 20's level (the module's
  // identity may have said 16 parts meanwhile).
  app.session.setPartCount(32);
  parts->enterCell(20, 8);
  QSlider* slider = parts->SlidS();
  slider->setValue(64);
  const int kEvents = 20000;
  const SliderEvents events = fixture.slide(slider, kEvents);
  std::printf(
      "D_Part slider event to the port: %.4f ms CPU per event (%d key events, %zu data sets)\n",
      events.cpuMs, kEvents, events.sent);
  std::printf("targets: D_Part filled under 30 ms; a slider event under 0.2 ms\n");
  return 0;
}
