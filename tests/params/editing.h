// A session against the virtual module with the parameter catalogue attached, and readers of
// what it sent.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "params/param_editor.h"
#include "tests/support/rig.h"

namespace quillon::test {

struct SentDataSet {
  std::string address;  // "1F 00 20 6E"
  std::vector<Byte> data;
};

struct Editing {
  Editing() = default;
  explicit Editing(Mode mode) { rig.session.edit.EditMode = mode; }

  Session& session() { return rig.session; }
  void openWindow(WindowId window, int state = 2) {
    rig.session.windows.setWinState(window, state);
  }
  // By the window's name, as the tests read it.
  void openWindow(std::string_view name, int state = 2) {
    const auto window = windowByName(name);
    ASSERT_TRUE(window) << name;
    openWindow(*window, state);
  }
  // The data sets that reached the module's port, decoded.
  std::vector<SentDataSet> sent() const {
    std::vector<SentDataSet> out;
    for (const Message& m : rig.tap.dataSets()) {
      const Parsed p = parseExclusive(m);
      if (p.message) {
        out.push_back({toHex(p.message->address),
                       std::vector<Byte>(p.message->body.begin(), p.message->body.end())});
      }
    }
    return out;
  }
  std::vector<Byte> image(const BlockRef& ref, std::size_t offset, std::size_t length) const {
    return readBlock(rig.session.images, ref, offset, length);
  }
  void poke(const BlockRef& ref, std::size_t offset, std::vector<Byte> bytes) {
    writeBlock(rig.session.images, ref, offset, bytes);
  }
  // Feeds a data set as if the module had sent it and lets the refresh tick run.
  void receive(const Address& address, std::vector<Byte> data) {
    rig.engine.dispatcher.onModuleInput(frameDT1(makeSyxHeader(0x10), address, data));
    rig.clock.advance(std::chrono::milliseconds(2));
  }
  std::vector<RecordingViews::Shown> shownAt(const BlockRef& ref, std::size_t offset) const {
    std::vector<RecordingViews::Shown> out;
    for (const auto& s : rig.views.shown) {
      if (s.ref == ref && s.offset == offset) out.push_back(s);
    }
    return out;
  }

  Rig rig;
  ParamEditor editor{rig.engine};
};

inline std::vector<Byte> bytes(std::initializer_list<int> values) {
  std::vector<Byte> out;
  for (int v : values) out.push_back(static_cast<Byte>(v));
  return out;
}
inline Address at(int a1, int a2, int a3, int a4) {
  return *Address::of(a1, a2, a3, a4);
}

inline BlockRef tempPatch(BlockId block, int repeat = 0) {
  return {ItemKind::kPatch, kTemporaryIndex, block, repeat};
}
inline BlockRef tempRhythm(BlockId block, int repeat = 0) {
  return {ItemKind::kRhythm, kTemporaryIndex, block, repeat};
}
inline BlockRef performance(BlockId block, int repeat = 0) {
  return {ItemKind::kPerformance, 0, block, repeat};
}

}  // namespace quillon::test
