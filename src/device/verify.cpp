#include "device/verify.h"

#include <algorithm>

#include "device/memory_map.h"
#include "device/requests.h"

namespace quillon {

std::string describeCheck(const ItemCheck& c) {
  std::string text = describeItem(c.kind, c.index);
  switch (c.verdict) {
    case Verdict::kVerified:
      return text + " verified";
    case Verdict::kDiffers:
      text += " differs";
      if (c.block) {
        text += " at " + describe(*c.block).substr(describeItem(c.kind, c.index).size() + 1) +
                ", byte " + std::to_string(c.offset);
      }
      return text;
    case Verdict::kUnanswered:
      text += " unanswered";
      if (c.block) text += " (" + toHex(*blockAddress(*c.block)) + ")";
      return text;
  }
  return text;
}

VerifiedRead::VerifiedRead(Session& session, Exchange& exchange)
    : session_(session), exchange_(exchange) {
  exchange_.hooks.verifyAnswer = [this](const BlockRef& ref, std::span<const Byte> data) {
    answer(ref, data);
  };
  exchange_.hooks.verifyNext = [this](const BlockRef& ref) -> std::optional<Request> {
    const auto i = indexOf(ref);
    if (!i || *i + 1 >= entries_.size()) return std::nullopt;
    return requestForBlock(entries_[*i + 1].sent.ref);
  };
  exchange_.hooks.gaveUp = [this](const Address& address) { return noAnswer(address); };
}

VerifiedRead::~VerifiedRead() {
  exchange_.hooks.verifyAnswer = {};
  exchange_.hooks.verifyNext = {};
  exchange_.hooks.gaveUp = {};
}

void VerifiedRead::add(const WritePlan& written) {
  if (!running_) {
    entries_.clear();
    next_ = done_ = 0;
  }
  for (const PlannedBlock& b : written) entries_.push_back({b, false, false, std::nullopt});
  if (running_ || entries_.empty()) return;
  running_ = true;
  exchange_.startOperation(transfer::kVerify);
  askNext();
}

std::optional<std::size_t> VerifiedRead::indexOf(const BlockRef& ref) const {
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].sent.ref == ref) return i;
  }
  return std::nullopt;
}

void VerifiedRead::askNext() {
  while (next_ < entries_.size() && entries_[next_].done) ++next_;
  if (next_ >= entries_.size()) {
    if (done_ >= entries_.size()) finish();
    return;
  }
  const std::size_t i = next_++;
  if (!exchange_.ask(requestForBlock(entries_[i].sent.ref))) {
    entries_[i].done = true;  // a block no request can ask: nothing to compare
    ++done_;
    askNext();
  }
}

void VerifiedRead::answer(const BlockRef& ref, std::span<const Byte> data) {
  if (!running_) return;
  // Every data set that went to this block is compared with the block as it came back.
  for (Entry& e : entries_) {
    if (e.done || !(e.sent.ref == ref)) continue;
    e.done = e.answered = true;
    ++done_;
    const auto& sent = e.sent.data;
    const std::size_t from = std::min(e.sent.offset, data.size());
    const auto back = data.subspan(from, std::min(sent.size(), data.size() - from));
    const auto mismatch = std::mismatch(sent.begin(), sent.end(), back.begin(), back.end());
    if (mismatch.first != sent.end()) {
      e.differsAt = e.sent.offset + static_cast<std::size_t>(mismatch.first - sent.begin());
    }
  }
  if (progress) progress(done_, entries_.size());
  askNext();
}

bool VerifiedRead::noAnswer(const Address& address) {
  if (!running_ || session_.TransferState != transfer::kVerify) return false;
  const auto at = decodeAddress(address);
  if (!at || !indexOf(at->ref)) return false;
  for (Entry& e : entries_) {
    if (e.done || !(e.sent.ref == at->ref)) continue;
    e.done = true;
    ++done_;
  }
  if (progress) progress(done_, entries_.size());
  askNext();
  return true;
}

void VerifiedRead::finish() {
  running_ = false;
  exchange_.endOperation();
  const auto checks = results();
  const auto bad = std::count_if(checks.begin(), checks.end(), [](const ItemCheck& c) {
    return c.verdict != Verdict::kVerified;
  });
  session_.ReceiveStatus =
      bad == 0
          ? " Verified: " + std::to_string(checks.size()) + " written"
          : " Not verified: " +
                describeCheck(*std::find_if(checks.begin(), checks.end(), [](const ItemCheck& c) {
                  return c.verdict != Verdict::kVerified;
                }));
  exchange_.showStatus(session_.ReceiveStatus);
  if (finished) finished();
}

std::vector<ItemCheck> VerifiedRead::results() const {
  std::vector<ItemCheck> out;
  for (const Entry& e : entries_) {
    const BlockRef& r = e.sent.ref;
    auto it = std::find_if(out.begin(), out.end(), [&](const ItemCheck& c) {
      return c.kind == r.kind && c.index == r.index;
    });
    if (it == out.end()) {
      out.push_back({r.kind, r.index, Verdict::kVerified, std::nullopt, 0});
      it = out.end() - 1;
    }
    if (it->verdict == Verdict::kDiffers) continue;  // the first difference is kept
    if (e.differsAt) {
      *it = {r.kind, r.index, Verdict::kDiffers, r, *e.differsAt};
    } else if (e.done && !e.answered && it->verdict == Verdict::kVerified) {
      *it = {r.kind, r.index, Verdict::kUnanswered, r, 0};
    }
  }
  return out;
}

WritePlan VerifiedRead::failedBlocks() const {
  WritePlan out;
  for (const Entry& e : entries_) {
    if (e.differsAt || (e.done && !e.answered)) out.push_back(e.sent);
  }
  return out;
}

bool VerifiedRead::allVerified() const {
  const auto checks = results();
  return !running_ && std::all_of(checks.begin(), checks.end(), [](const ItemCheck& c) {
    return c.verdict == Verdict::kVerified;
  });
}

}  // namespace quillon
