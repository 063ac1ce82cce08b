// A verified write: the blocks a write sent are read back from the module one by one and
// compared with what was sent, so a damaged or lost data set is found and named instead of
// being taken on trust. An item is verified only when every block written to it came back
// equal; otherwise it differs (where first), went unanswered, or was not checked (the
// read-back was stopped, or ended because the module stopped answering).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "device/exchange.h"
#include "device/transmit_plan.h"

namespace quillon {

enum class Verdict { kVerified, kDiffers, kUnanswered, kNotChecked };

struct ItemCheck {
  ItemKind kind;
  int index;
  Verdict verdict = Verdict::kVerified;
  std::optional<BlockRef> block;  // the first block that differs, got no answer or was not read
  std::size_t offset = 0;         // the first differing byte in that block
};
// "Patch U:005 verified", "User Patch: 6 differs at Tone 2, byte 17", ...
std::string describeCheck(const ItemCheck& check);

class VerifiedRead : private ExchangeObserver {
 public:
  VerifiedRead(Session& session, Exchange& exchange);
  ~VerifiedRead() override;
  VerifiedRead(const VerifiedRead&) = delete;
  VerifiedRead& operator=(const VerifiedRead&) = delete;

  // Reads back what `written` says was sent. While a read-back runs, more is added to it. A
  // block written more than once is compared with what the writes leave in it together (the
  // later bytes win).
  void add(const WritePlan& written);
  bool running() const { return running_; }
  // Ends a running read-back now: what was not read back is not checked.
  void stop();
  // Set when the read-back ended because the module stopped answering: the first block of the
  // run of blocks that got no answer. Several blocks in a row without an answer between them,
  // or one during whose whole asking nothing at all came back, end it.
  const std::optional<BlockRef>& silentFrom() const { return silentFrom_; }
  // One entry per item, in the order the items were written (the last read-back's).
  std::vector<ItemCheck> results() const;
  bool allVerified() const;
  // What to send again for the blocks that came back different or not at all: everything
  // that was written to each of them.
  WritePlan failedBlocks() const;

  // Told as blocks come back, and at the end.
  std::function<void(std::size_t done, std::size_t total)> progress;
  std::function<void()> finished;

 private:
  struct Entry {
    BlockRef ref;
    WritePlan runs;  // what the block must hold: runs of bytes, disjoint, in offset order
    bool asked = false;
    bool rewritten = false;  // written again while its request was on its way: asked again
    bool done = false;
    bool answered = false;
    std::optional<std::size_t> differsAt;
    std::size_t answersWhenAsked = 0;  // answers_ when it was first asked
  };
  void askNext();
  void noteAsked(Entry& e);
  // The entry of `ref` still to be read back, if any.
  std::optional<std::size_t> pendingEntry(const BlockRef& ref) const;
  void verifyAnswer(const BlockRef& ref, std::span<const Byte> data) override;
  // The entries after the latest one of `ref` that are still to be read back.
  std::optional<Request> verifyNext(const BlockRef& ref) override;
  bool gaveUp(const Address& address) override;
  void finish(const std::string& why = {});

  Session& session_;
  Exchange& exchange_;
  std::vector<Entry> entries_;
  // By their block's address: the entry not yet read back, and the latest entry.
  std::unordered_map<std::uint32_t, std::size_t> pending_;
  std::unordered_map<std::uint32_t, std::size_t> latest_;
  std::vector<std::size_t> again_;  // entries to ask again before the next
  std::size_t next_ = 0;            // the next entry to ask
  std::size_t done_ = 0;
  bool running_ = false;
  std::size_t answers_ = 0;      // blocks answered in this read-back
  std::size_t silentSince_ = 0;  // answers_ at the last block that got no answer
  std::optional<BlockRef> silentRun_;
  std::optional<BlockRef> silentFrom_;
};

}  // namespace quillon
