// A light fixture for the editor windows: the session against the virtual module on Qt's
// event loop, the one door, the views, the keyboard player and its keys, the bank catalogue
// and a window host with a plain frame and owner, the patch, rhythm and system windows
// registered with it. No main window, no MIDI setup, no start-up: a window test starts in a few
// milliseconds.
#pragma once

#include <QTest>
#include <QWidget>
#include <memory>

#include "app/qt_scheduler.h"
#include "banks/bank_catalogue.h"
#include "device/engine.h"
#include "device/memory_map.h"
#include "emulator/virtual_link.h"
#include "midi/keyboard_player.h"
#include "params/copy_paste.h"
#include "params/param_editor.h"
#include "tests/support/rig.h"
#include "windows/effects/effect_windows.h"
#include "windows/framework/player_keys.h"
#include "windows/framework/qt_views.h"
#include "windows/framework/window_context.h"
#include "windows/framework/window_host.h"
#include "windows/patch/patch_windows.h"
#include "windows/perform/perform_windows.h"
#include "windows/rhythm/rhythm_windows.h"
#include "windows/system/system_windows.h"

namespace quillon::test {

struct DataSet {
  Address address;
  std::vector<Byte> data;
  friend bool operator==(const DataSet&, const DataSet&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const DataSet& d) {
  out << toHex(d.address) << " :";
  for (Byte b : d.data) out << ' ' << static_cast<int>(b);
  return out;
}

struct WindowRig {
  explicit WindowRig(Mode mode = Mode::kPatch) {
    session.setOutput(&tap);
    engine.listenTo(link.input());
    drainOn(scheduler, link.input());
    session.edit.EditMode = mode;
    // A fresh module, and what it holds as if received at the start.
    module.initialiseSounds();
    EXPECT_TRUE(session.images.XV_Buffer.assign(module.memory().XV_Buffer.bytes()));
    EXPECT_TRUE(session.images.XV_UserData.assign(module.memory().XV_UserData.bytes()));
    catalogue = std::make_unique<BankCatalogue>(session.userNames, std::filesystem::path());
    catalogue->BuildCatalogue(session.images);
    params.setCatalogue(catalogue.get());
    frame.resize(1600, 1000);
    host.attach(&frame, &owner);
    loadPatchWindows(context, host);
    loadRhythmWindows(context, host);
    loadPerformWindows(context, host);
    loadSystemWindows(context, host);
    frame.show();
  }
  ~WindowRig() {
    params.setCatalogue(nullptr);
    // The windows go before the pieces they hold on to.
    for (WindowId id : allWindows()) delete host.window(id);
  }

  // The effect windows, for the tests that use them; the MFX window's defaults are the ones
  // the program ships, counted as they are read.
  void loadEffects() {
    loadEffectWindows(context, host, [this] {
      ++presetReads;
      return parsePresetMfx(buildPresetMfx(MfxCatalogue::builtIn()));
    });
  }

  // Until every answer has arrived and nothing waits to leave. A window that becomes active
  // asks for its block on the next turn of the event loop, so the quiet must last a while.
  void settle() {
    const auto quiet = [&] {
      return session.TransferState == transfer::kNone && !engine.RPQ.window().visible &&
             !engine.exchange.waiting() && scheduler.pending() == 0;
    };
    for (int calm = 0; calm < 2;) {
      EXPECT_TRUE(QTest::qWaitFor(quiet, 10000));
      QTest::qWait(5);
      calm = quiet() ? calm + 1 : 0;
    }
  }
  // The data sets that reached the module, from message `from` on, decoded.
  std::vector<DataSet> dataSets(std::size_t from = 0) const {
    std::vector<DataSet> out;
    const auto all = tap.dataSets();
    for (std::size_t i = from; i < all.size(); ++i) {
      const Parsed p = parseExclusive(all[i]);
      if (p.message) {
        out.push_back({p.message->address, {p.message->body.begin(), p.message->body.end()}});
      }
    }
    return out;
  }
  std::vector<BlockRef> requested(std::size_t from = 0) const {
    const auto all = tap.requested();
    return {all.begin() + static_cast<std::ptrdiff_t>(std::min(from, all.size())), all.end()};
  }
  std::vector<Byte> moduleBytes(const BlockRef& ref, int offset, int size) {
    return readBlock(module.memory(), ref, static_cast<std::size_t>(offset),
                     static_cast<std::size_t>(size));
  }
  // A change made on the module itself: its memory holds it, and the data set it sends is
  // applied as the refresh timer applies it.
  void receive(const BlockRef& ref, int offset, std::vector<Byte> data) {
    const auto address = parameterAddress(ref, static_cast<std::size_t>(offset));
    ASSERT_TRUE(address);
    writeBlock(module.memory(), ref, static_cast<std::size_t>(offset), data);
    engine.dispatcher.onModuleInput(frameDT1(makeSyxHeader(session.deviceId()), *address, data));
    // The refresh timer applies it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return session.ParamQueue.empty(); }, 5000));
  }
  template <typename T>
  T* window(WindowId id) const {
    return dynamic_cast<T*>(host.window(id));
  }

  QtScheduler scheduler;
  QtViews views;
  Session session{views};
  VirtualModule module;
  VirtualLink link{scheduler, module, LinkModel{}};
  Tap tap{link.output()};
  Engine engine{session, scheduler};
  ParamEditor params{engine};
  KeyboardPlayer player{session, scheduler};
  PlayerKeys keys{player, nullptr};
  std::unique_ptr<BankCatalogue> catalogue;
  WindowHost host{session.windows};
  CopyPaste clipboard{params, engine};
  WindowContext context{session, engine, params, views, player, keys, catalogue, host, clipboard};
  QWidget frame;
  QWidget owner;
  // How often the MFX window read its defaults.
  int presetReads = 0;
};

}  // namespace quillon::test
