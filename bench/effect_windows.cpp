// What choosing a multi-effect type costs: from the click on a type in the MFX window's list to
// the window laid out again for the type, its rows filled with the new defaults and drawn. Every
// type is chosen in turn, a few rounds over. Figures only; nothing here passes or fails. Runs
// offscreen against the virtual module, the temporary patch's MFX.
#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/app_fixture.h"
#include "params/effect_editor.h"
#include "windows/effects/h_mfx.h"
#include "windows/main/amain.h"

using namespace quillon;
using namespace quillon::bench;

int main(int argc, char** argv) {
  AppFixture fixture(argc, argv);
  if (!fixture.start()) return 1;
  Application& app = fixture.app();
  AMAIN& main = fixture.main();
  main.viewSwitch(2);
  app.host().show(WindowId::H_MFX);
  auto* mfx = dynamic_cast<H_MFX*>(app.host().window(WindowId::H_MFX));
  if (mfx == nullptr) return 1;
  // The window asked the module for its MFX on becoming active: a type chosen before the
  // answer arrives would be shown and then replaced by the module's.
  if (!fixture.settle()) return 1;
  // The defaults as the program ships them, whichever folder the benchmark runs from.
  app.params.effects().setMfxDefaults(parsePresetMfx(buildPresetMfx(MfxCatalogue::builtIn())));
  // Only the window is measured: what is sent goes nowhere.
  fixture.countOutput();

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
      relaid.push_back(wallMs(start));
      mfx->repaint();
      QApplication::processEvents();
      times.push_back(wallMs(start));
      if (app.params.effects().CurMfxType() != t) {
        ++wrong;
        std::printf("type %d was not chosen\n", t);
      }
    }
  }
  const Figures all = summary(times);
  std::printf(
      "MFX type change, list click to the window relaid, filled and drawn: median %.2f ms, "
      "90th %.2f ms, worst %.2f ms (%zu changes, %zu data sets, %d not chosen)\n",
      all.median, all.p90, all.worst, times.size(), fixture.port().messages, wrong);
  const Figures handling = summary(relaid);
  std::printf(
      "  of which the click's handling (layout, defaults stored, sent and shown): median "
      "%.2f ms, worst %.2f ms\n",
      handling.median, handling.worst);
  std::printf("target: under 30 ms\n");
  return 0;
}
