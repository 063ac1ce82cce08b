/*
 * Reads written blocks back from the module and compares them with what was sent. add turns each
 * write plan into one entry per block, holding its written runs; askNext requests entries one at a
 * time, with re-asks first; verifyAnswer and gaveUp close entries; finish sets the session status
 * once every entry is done or the module has fallen silent. results reduces the entries to one
 * verdict per item, and failedBlocks gives the runs to send again. All entries, lookups and
 * counters live in this object and are reset only when add is called while no read-back is
 * running.
 */
#include "device/verify.h"

#include <algorithm>
#include <map>

#include "device/memory_map.h"
#include "device/requests.h"

namespace quillon {
namespace {

std::uint32_t keyOf(const BlockRef& ref) {
  const auto address = blockAddress(ref);
  // Blocks with no address all share the all-ones key.
  return address ? address->number() : 0xFFFF'FFFFu;
}

// Which verdict an item takes when its blocks disagree: the worst.
int rank(Verdict v) {
  switch (v) {
    case Verdict::kVerified:
      return 0;
    case Verdict::kNotChecked:
      return 1;
    case Verdict::kUnanswered:
      return 2;
    case Verdict::kDiffers:
      return 3;
  }
  return 0;
}

}  // namespace

std::string describeCheck(const ItemCheck& c) {
  std::string text = describeItem(c.kind, c.index);
  switch (c.verdict) {
    case Verdict::kVerified:
      return text + " verified";
    case Verdict::kDiffers:
      text += " differs";
      if (c.block) {
        // The block's description has the item's description and one separator character stripped
        // off, leaving only the block's part next to the byte offset.
        text += " at " + describe(*c.block).substr(describeItem(c.kind, c.index).size() + 1) +
                ", byte " + std::to_string(c.offset);
      }
      return text;
    case Verdict::kUnanswered:
      text += " unanswered";
      if (c.block) text += " (" + toHex(*blockAddress(*c.block)) + ")";
      return text;
    case Verdict::kNotChecked:
      return text + " not checked";
  }
  return text;
}

VerifiedRead::VerifiedRead(Session& session, Exchange& exchange)
    : session_(session), exchange_(exchange) {
  exchange_.observe(ExchangeRole::kVerify, this);
}

VerifiedRead::~VerifiedRead() {
  exchange_.forget(ExchangeRole::kVerify, this);
}

std::optional<Request> VerifiedRead::verifyNext(const BlockRef& ref) {
  const auto at = latest_.find(keyOf(ref));
  // Asks ahead: the first entry after the latest one for this block that is neither done nor
  // already asked is marked asked and its request returned, so the exchange can request it early.
  if (at == latest_.end()) return std::nullopt;
  for (std::size_t i = at->second + 1; i < entries_.size(); ++i) {
    if (entries_[i].done || entries_[i].asked) continue;
    noteAsked(entries_[i]);
    return requestForBlock(entries_[i].ref);
  }
  return std::nullopt;
}

void VerifiedRead::add(const WritePlan& written) {
  // A read-back that has already ended is cleared before new writes are added; while one is
  // running, new blocks join its queue.
  if (!running_) {
    entries_.clear();
    pending_.clear();
    latest_.clear();
    again_.clear();
    next_ = done_ = answers_ = silentSince_ = 0;
    silentRun_.reset();
    silentFrom_.reset();
  }
  for (const PlannedBlock& b : written) {
    if (!blockAddress(b.ref) || b.data.empty()) continue;
    const std::uint32_t key = keyOf(b.ref);
    // A block still to be read back is compared with what all its writes leave in it; one on
    // its way is asked again when its answer comes, since the module may answer before the
    // new bytes reach it.
    if (const auto it = pending_.find(key); it != pending_.end()) {
      Entry& e = entries_[it->second];
      writeOver(e.runs, b);
      // An entry with a request already out is flagged, and verifyAnswer asks it again instead of
      // comparing the answer.
      if (e.asked) e.rewritten = true;
      continue;
    }
    Entry e;
    e.ref = b.ref;
    writeOver(e.runs, b);
    // latest_ points to the newest entry for the key, which verifyNext starts from; pending_ holds
    // only entries that have not yet been closed.
    pending_[key] = latest_[key] = entries_.size();
    entries_.push_back(std::move(e));
  }
  if (running_ || entries_.empty()) return;
  running_ = true;
  // Only the first add of a read-back starts the operation and the first request.
  exchange_.startOperation(transfer::kVerify);
  askNext();
}

std::optional<std::size_t> VerifiedRead::pendingEntry(const BlockRef& ref) const {
  const auto it = pending_.find(keyOf(ref));
  if (it == pending_.end()) return std::nullopt;
  return it->second;
}

void VerifiedRead::noteAsked(Entry& e) {
  if (e.asked) return;
  e.asked = true;
  // The answer count at the first ask lets gaveUp tell whether anything at all came back while
  // this block waited.
  e.answersWhenAsked = answers_;
}

void VerifiedRead::askNext() {
  if (!running_) return;
  std::optional<std::size_t> pick;
  // Re-asks for rewritten blocks go before untouched entries; entries closed meanwhile are
  // skipped.
  while (!again_.empty() && !pick) {
    const std::size_t i = again_.front();
    again_.erase(again_.begin());
    if (!entries_[i].done) pick = i;
  }
  if (!pick) {
    while (next_ < entries_.size() && entries_[next_].done) ++next_;
    if (next_ >= entries_.size()) {
      // The read-back ends only once every entry is closed, not as soon as the last request is
      // out.
      if (done_ >= entries_.size()) finish();
      return;
    }
    pick = next_++;
  }
  Entry& e = entries_[*pick];
  noteAsked(e);
  if (!exchange_.ask(requestForBlock(e.ref))) {
    // A block no request can ask: nothing to compare, so it stays not checked.
    e.asked = false;
    e.done = true;
    pending_.erase(keyOf(e.ref));
    ++done_;
    askNext();
  }
}

void VerifiedRead::verifyAnswer(const BlockRef& ref, std::span<const Byte> data) {
  if (!running_) return;
  const auto i = pendingEntry(ref);
  if (!i) return;
  Entry& e = entries_[*i];
  ++answers_;
  // The answer may predate the rewrite, so the entry goes back to the re-ask queue and stays open.
  if (e.rewritten) {
    e.rewritten = false;
    e.asked = false;
    again_.push_back(*i);
    askNext();
    return;
  }
  e.done = e.answered = true;
  pending_.erase(keyOf(ref));
  ++done_;
  for (const PlannedBlock& run : e.runs) {
    const auto& sent = run.data;
    // A short answer is compared only as far as it goes. For example, a run of 4 bytes at offset
    // 10 against 12 answered bytes compares 2; if they match, differsAt is 12, the first missing
    // byte.
    const std::size_t from = std::min(run.offset, data.size());
    const auto back = data.subspan(from, std::min(sent.size(), data.size() - from));
    const auto mismatch = std::mismatch(sent.begin(), sent.end(), back.begin(), back.end());
    if (mismatch.first != sent.end()) {
      e.differsAt = run.offset + static_cast<std::size_t>(mismatch.first - sent.begin());
      // Only the first differing run is recorded.
      break;
    }
  }
  if (progress) progress(done_, entries_.size());
  askNext();
}

bool VerifiedRead::gaveUp(const Address& address) {
  // A timeout counts only during a verify operation and only for a pending entry; false tells the
  // caller it was not handled here.
  if (!running_ || session_.TransferState != transfer::kVerify) return false;
  const auto at = decodeAddress(address);
  if (!at) return false;
  const auto i = pendingEntry(at->ref);
  if (!i) return false;
  Entry& e = entries_[*i];
  // The entry is closed as asked but never answered, so results reports it as kUnanswered.
  e.done = true;
  pending_.erase(keyOf(e.ref));
  ++done_;
  // A module that has gone away answers nothing more: the read-back ends when a block got no
  // answer while nothing at all came back, or right after another one that got none.
  const bool nothingSinceAsked = answers_ == e.answersWhenAsked;
  // Example: block A asked at 5 answers gives up at 5, so it ends the read-back. If it gave up at
  // 7, it starts a silent run at 7, and a following block giving up with answers still at 7 ends
  // the read-back, reported from A.
  const bool inARun = silentRun_.has_value() && answers_ == silentSince_;
  if (!inARun) silentRun_ = e.ref;
  silentSince_ = answers_;
  if (nothingSinceAsked || inARun) {
    silentFrom_ = silentRun_;
    finish();
    return true;
  }
  if (progress) progress(done_, entries_.size());
  askNext();
  return true;
}

void VerifiedRead::stop() {
  if (running_) finish(" stopped");
}

void VerifiedRead::finish(const std::string& why) {
  running_ = false;
  exchange_.endOperation();
  const auto checks = results();
  const auto bad = std::find_if(checks.begin(), checks.end(),
                                [](const ItemCheck& c) { return c.verdict != Verdict::kVerified; });
  // Silence is reported first, then a stop reason, then success only if every item is kVerified,
  // otherwise the first item that is not.
  if (silentFrom_) {
    session_.ReceiveStatus = " Not verified: no answer from the module since " +
                             toHex(*blockAddress(*silentFrom_)) + " (" + describe(*silentFrom_) +
                             ")";
  } else if (!why.empty()) {
    session_.ReceiveStatus = " Not verified:" + why;
  } else if (bad == checks.end()) {
    session_.ReceiveStatus = " Verified: " + std::to_string(checks.size()) + " written";
  } else {
    session_.ReceiveStatus = " Not verified: " + describeCheck(*bad);
  }
  exchange_.showStatus(session_.ReceiveStatus);
  if (finished) finished();
}

std::vector<ItemCheck> VerifiedRead::results() const {
  std::vector<ItemCheck> out;
  std::map<std::pair<ItemKind, int>, std::size_t> position;
  for (const Entry& e : entries_) {
    const BlockRef& r = e.ref;
    const auto [it, added] = position.emplace(std::pair{r.kind, r.index}, out.size());
    // Items appear in the order their first block was written, and each starts as kVerified so
    // that any worse block replaces it.
    if (added) out.push_back({r.kind, r.index, Verdict::kVerified, std::nullopt, 0});
    ItemCheck& check = out[it->second];
    Verdict v = Verdict::kNotChecked;
    if (e.differsAt) {
      v = Verdict::kDiffers;
    } else if (e.done && e.answered) {
      v = Verdict::kVerified;
    } else if (e.done && e.asked) {
      v = Verdict::kUnanswered;
    }
    // The first block of the worst verdict names where the item went wrong.
    if (rank(v) > rank(check.verdict)) check = {r.kind, r.index, v, r, e.differsAt.value_or(0)};
  }
  return out;
}

WritePlan VerifiedRead::failedBlocks() const {
  WritePlan out;
  for (const Entry& e : entries_) {
    // Differing and unanswered entries give all of their written runs, not just the bytes that
    // differed.
    if (e.differsAt || (e.done && e.asked && !e.answered)) {
      out.insert(out.end(), e.runs.begin(), e.runs.end());
    }
  }
  return out;
}

bool VerifiedRead::allVerified() const {
  const auto checks = results();
  // A read-back still running is never reported as fully verified.
  return !running_ && std::all_of(checks.begin(), checks.end(), [](const ItemCheck& c) {
    return c.verdict == Verdict::kVerified;
  });
}

}  // namespace quillon
