// A verified write: the blocks a write sent are read back from the module one by one and
// compared with what was sent, so a damaged or lost data set is found and named instead of
// being taken on trust. Each item comes out verified, differing (where first) or unanswered.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "device/exchange.h"
#include "device/transmit_plan.h"

namespace quillon {

enum class Verdict { kVerified, kDiffers, kUnanswered };

struct ItemCheck {
  ItemKind kind;
  int index;
  Verdict verdict = Verdict::kVerified;
  std::optional<BlockRef> block;  // the first block that differs or got no answer
  std::size_t offset = 0;         // the first differing byte in that block
};
// "Patch U:005 verified", "User Patch: 6 differs at Tone 2, byte 17", ...
std::string describeCheck(const ItemCheck& check);

class VerifiedRead {
 public:
  VerifiedRead(Session& session, Exchange& exchange);
  ~VerifiedRead();
  VerifiedRead(const VerifiedRead&) = delete;
  VerifiedRead& operator=(const VerifiedRead&) = delete;

  // Reads back what `written` says was sent. While a read-back runs, more is added to it.
  void add(const WritePlan& written);
  bool running() const { return running_; }
  // One entry per item, in the order the items were written (the last read-back's).
  std::vector<ItemCheck> results() const;
  bool allVerified() const;
  // The blocks that came back different or not at all (to send again).
  WritePlan failedBlocks() const;

  // Told as blocks come back, and at the end.
  std::function<void(std::size_t done, std::size_t total)> progress;
  std::function<void()> finished;

 private:
  struct Entry {
    PlannedBlock sent;
    bool done = false;
    bool answered = false;
    std::optional<std::size_t> differsAt;
  };
  void askNext();
  std::optional<std::size_t> indexOf(const BlockRef& ref) const;
  void answer(const BlockRef& ref, std::span<const Byte> data);
  bool noAnswer(const Address& address);
  void finish();

  Session& session_;
  Exchange& exchange_;
  std::vector<Entry> entries_;
  std::size_t next_ = 0;  // the next entry to ask
  std::size_t done_ = 0;
  bool running_ = false;
};

}  // namespace quillon
