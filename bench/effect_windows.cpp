// What choosing a multi-effect type costs: from the click on a type in the MFX window's list to
// the window laid out again for the type, its rows filled with the new defaults and drawn. Every
// type is chosen in turn, a few rounds over. Figures only; nothing here passes or fails. Runs
// offscreen against the virtual module, the temporary patch's MFX.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/application.h"
#include "bench/bench_support.h"
#include "params/effect_editor.h"
#include "windows/effects/h_mfx.h"
#include "windows/framework/show_message.h"
#include "windows/main/amain.h"

using namespace quillon;
using bench::CountingPort;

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
  AMAIN& main = *app.mainWindow();
  main.viewSwitch(2);
  app.host().show(WindowId::H_MFX);
  auto* mfx = dynamic_cast<H_MFX*>(app.host().window(WindowId::H_MFX));
  if (mfx == nullptr) return 1;
  for (int i = 0; i < 20; ++i) QApplication::processEvents();
  // The defaults as the program ships them, whichever folder the benchmark runs from.
  app.params.effects().setMfxDefaults(parsePresetMfx(buildPresetMfx(MfxCatalogue::builtIn())));
  // Only the window is measured: what is sent goes nowhere.
  CountingPort port;
  app.session.setOutput(&port);

  QListWidget* list = mfx->FXList();
  auto click = [list](int t) {
    list->scrollToItem(list->item(t));
    const QPointF at = list->visualItemRect(list->item(t)).center();
    for (const auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent event(type, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                        type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
      QApplication::sendEvent(list->viewport(), &event);
    }
  };
  std::vector<double> times;
  std::vector<double> relaid;  // the click handled: laid out, filled and sent, not yet drawn
  int wrong = 0;
  for (int round = 0; round < 3; ++round) {
    for (int t = 1; t < kMfxTypeCount; ++t) {
      // Scrolled to the type before the clock starts, as the user's list is.
      list->scrollToItem(list->item(t));
      QApplication::processEvents();
      const auto start = std::chrono::steady_clock::now();
      click(t);
      relaid.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      mfx->repaint();
      QApplication::processEvents();
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
      if (app.params.effects().CurMfxType() != t) {
        ++wrong;
        std::printf("type %d was not chosen\n", t);
      }
    }
  }
  std::sort(times.begin(), times.end());
  std::printf(
      "MFX type change, list click to the window relaid, filled and drawn: median %.2f ms, "
      "90th %.2f ms, worst %.2f ms (%zu changes, %zu data sets, %d not chosen)\n",
      times[times.size() / 2], times[times.size() * 9 / 10], times.back(), times.size(),
      port.messages, wrong);
  std::sort(relaid.begin(), relaid.end());
  std::printf(
      "  of which the click's handling (layout, defaults stored, sent and shown): median "
      "%.2f ms, worst %.2f ms\n",
      relaid[relaid.size() / 2], relaid.back());
  std::printf("target: under 30 ms\n");
  app.session.setOutput(&app.paced);
  main.close();
  return 0;
}
