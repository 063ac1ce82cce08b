// A whole session against the virtual module with a manual clock: what the tests of whole
// operations drive, through the same operations the windows use.
#pragma once

#include <memory>
#include <random>

#include "device/bulk.h"
#include "device/engine.h"
#include "device/memory_map.h"
#include "emulator/virtual_link.h"
#include "midi/paced_output.h"
#include "tests/support/recording.h"

namespace quillon::test {

// An output port in front of the link that keeps every message that went to the module.
class Tap final : public MidiPort {
 public:
  explicit Tap(MidiPort& inner) : MidiPort(Direction::kOutput), inner_(inner) {}
  std::vector<std::string> portNames() override { return inner_.portNames(); }
  PortResult open(int index) override { return inner_.open(index); }
  void close() override { inner_.close(); }
  bool isOpen() const override { return inner_.isOpen(); }
  std::string openName() const override { return inner_.openName(); }
  std::vector<Message> sent;

  // The blocks asked for, in order (RQ1 addresses decoded).
  std::vector<BlockRef> requested() const {
    std::vector<BlockRef> refs;
    for (const Message& m : sent) {
      const Parsed p = parseExclusive(m);
      if (p.message && p.message->command == kCommandRQ1) {
        if (const auto at = decodeAddress(p.message->address)) refs.push_back(at->ref);
      }
    }
    return refs;
  }
  std::vector<Message> dataSets() const {
    std::vector<Message> out;
    for (const Message& m : sent) {
      if (m.size() > 5 && m[5] == kCommandDT1) out.push_back(m);
    }
    return out;
  }

 protected:
  void sendNow(std::span<const std::uint8_t> m) override {
    sent.emplace_back(m.begin(), m.end());
    inner_.send(m);
  }

 private:
  MidiPort& inner_;
};

inline void fillRandom(Image& image, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<Byte> bytes(image.size());
  for (Byte& b : bytes) b = static_cast<Byte>(random() % 128);
  bytes.back() = 0;
  (void)image.assign(bytes);
}

// Sets the patch type of every patch of an image (common offset 13).
inline void setPatchTypes(Images& images, ItemKind kind, Byte type) {
  for (int i = 0; i < itemDef(kind).count; ++i) {
    const Byte t[] = {type};
    writeBlock(images, {kind, i, BlockId::kCommon, 0}, 13, t);
  }
}

// Zeroes the blocks a patch does not use by its type (tone mix table and tones of a split-key
// patch, split keys of a 4-tone patch): no transfer carries them.
inline void clearUnusedPatchBlocks(Images& images, ItemKind kind) {
  for (int i = 0; i < itemDef(kind).count; ++i) {
    const auto type = readBlock(images, {kind, i, BlockId::kCommon, 0}, 13, 1);
    for (const BlockDef& b : blocksOf(Layout::kPatch)) {
      const bool unused = ((b.id == BlockId::kTmt || b.id == BlockId::kTone) && type[0] != 0) ||
                          (b.id == BlockId::kSplitKey && type[0] != 1);
      if (!unused) continue;
      for (int r = 0; r < b.count; ++r) {
        writeBlock(images, {kind, i, b.id, r}, 0, std::vector<Byte>(b.size, 0));
      }
    }
  }
}

// Zeroes what a user-memory transfer does not carry: the unused patch blocks and parts 17 to
// 32 of the user performances (the module keeps 16 parts in a stored performance).
inline void clearUntransferred(Images& images) {
  clearUnusedPatchBlocks(images, ItemKind::kUserPatch);
  for (int n = 0; n < 64; ++n) {
    for (int p = 16; p < 32; ++p) {
      writeBlock(images, {ItemKind::kUserPerformance, n, BlockId::kPart, p}, 0,
                 std::vector<Byte>(33, 0));
    }
  }
}

struct Rig {
  explicit Rig(LinkModel model = {}, ExchangeSettings settings = {})
      : link(clock, module, model),
        tap(link.output()),
        session(views),
        engine(session, clock, settings) {
    drainOn(clock, link.input());
    session.setOutput(&tap);
    engine.listenTo(link.input());
  }
  // A module of 16 (XV-5050) or 32 (XV-5080) parts, and a session that knows it.
  void setPartCount(int parts) {
    module.setPartCount(parts);
    session.setPartCount(parts);
  }
  // Runs until nothing is left to do (an hour of virtual time at most).
  bool run() { return clock.runUntilIdle(std::chrono::hours(1)); }

  ManualScheduler clock;
  VirtualModule module;
  VirtualLink link;
  Tap tap;
  RecordingViews views;
  Session session;
  Engine engine;
};

inline bool sameUserData(const Images& a, const Images& b) {
  const auto x = a.XV_UserData.bytes();
  const auto y = b.XV_UserData.bytes();
  return std::equal(x.begin(), x.end() - 1, y.begin());
}

}  // namespace quillon::test
