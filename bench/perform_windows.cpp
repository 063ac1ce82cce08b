// What the part panel costs: D_Part filled from the image for all 32 parts (its Set_Form, the
// grid's cells drawn), and the CPU time of one slider event in it, from the Qt key event to the
// bytes handed to the output port. Figures only; nothing here passes or fails. Runs offscreen
// against the virtual module of an XV-5080 (32 parts).
#include <QApplication>
#include <QKeyEvent>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/application.h"
#include "bench/bench_support.h"
#include "params/param_editor.h"
#include "windows/framework/show_message.h"
#include "windows/main/amain.h"
#include "windows/perform/d_part.h"
#include "windows/perform/d_perform.h"

using namespace quillon;
using bench::CountingPort;
using bench::cpuSeconds;

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication qapp(argc, argv);
  setMessagesToStream(true);
  QTemporaryDir dir;
  AppOptions o;
  o.dataDir = dir.path().toStdString();
  o.systemMidi = false;
  o.splashMs = 0;
  Application app(o);
  if (!app.start()) return 1;
  app.startupRoutine();
  app.session.setPartCount(32);
  AMAIN& main = *app.mainWindow();
  main.resize(1320, 860);
  main.viewSwitch(1);
  auto* perform = dynamic_cast<D_Perform*>(main.panel(WindowId::D_Perform));
  auto* parts = dynamic_cast<D_Part*>(main.panel(WindowId::D_Part));
  if (perform == nullptr || parts == nullptr) return 1;
  if (perform->bankShowing()) perform->selectSwitch();
  QApplication::processEvents();
  // Only the windows are measured: what is asked for goes nowhere.
  CountingPort port;
  app.session.setOutput(&port);

  std::vector<double> fills;
  for (int i = 0; i < 40; ++i) {
    const auto start = std::chrono::steady_clock::now();
    parts->fill();
    parts->repaint();
    QApplication::processEvents();
    fills.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(fills.begin(), fills.end());
  std::printf("D_Part filled from the image, 32 parts: median %.2f ms, worst %.2f ms (%zu fills)\n",
              fills[fills.size() / 2], fills.back(), fills.size());

  // Slider events: arrow keys on the part panel's slider over part 20's level (the module's
  // identity may have said 16 parts meanwhile).
  app.session.setPartCount(32);
  parts->enterCell(20, 8);
  QSlider* slider = parts->SlidS();
  slider->setValue(64);
  const int kEvents = 20000;
  const std::size_t before = port.messages;
  const double cpu0 = cpuSeconds();
  for (int i = 0; i < kEvents; ++i) {
    QKeyEvent key(QEvent::KeyPress, (i / 20) % 2 == 0 ? Qt::Key_Right : Qt::Key_Left,
                  Qt::NoModifier);
    QApplication::sendEvent(slider, &key);
  }
  const double cpu = cpuSeconds() - cpu0;
  std::printf(
      "D_Part slider event to the port: %.4f ms CPU per event (%d key events, %zu data sets)\n",
      cpu * 1000.0 / kEvents, kEvents, port.messages - before);
  std::printf("targets: D_Part filled under 30 ms; a slider event under 0.2 ms\n");
  app.session.setOutput(&app.paced);
  main.close();
  return 0;
}
