/*
 * Asks the module for blocks and carries each answer on to the running operation's next request.
 * Outstanding requests are tracked by address, and each time-out is armed once its request has
 * left. A lost answer is asked again, within a window of requests in flight that halves on each
 * loss and grows back as answers come. Answers are merged with data the editor sent after asking,
 * stored by handle and passed to followOn, where the policy of TransferState picks the next chain
 * step, an item end, a clip, a check or the end. With a window above one, topUp asks predicted
 * blocks ahead.
 */
#include "device/exchange.h"

#include <algorithm>

#include "device/memory_map.h"
#include "device/names.h"
#include "device/system_data.h"

namespace quillon {
namespace {

// One-based numbers for the status lines.
std::string n1(int v) {
  return std::to_string(v + 1);
}

// Only the first blocks of an item have a word; every other block gives an empty one.
const char* word(BlockId id) {
  switch (id) {
    case BlockId::kCommon:
      return "Comm";
    case BlockId::kMfx:
      return "MFX";
    case BlockId::kChorus:
      return "Chorus";
    case BlockId::kReverb:
      return "Reverb";
    case BlockId::kTmt:
      return "TMT";
    default:
      return "";
  }
}

}  // namespace

// Sorts a bank-select MSB: 86, 88, 90, 92 and 120 are rhythm sets, 87, 89, 91, 93 and 121 are
// patches, and anything else is neither.
PartSound partSound(int msb) {
  switch (msb) {
    case 86:
    case 88:
    case 90:
    case 92:
    case 120:
      return PartSound::kRhythm;
    case 87:
    case 89:
    case 91:
    case 93:
    case 121:
      return PartSound::kPatch;
    default:
      return PartSound::kNone;
  }
}

std::string receiveStatusText(const BlockRef& ref, std::span<const Byte> data) {
  const BlockId b = ref.block;
  const int r = ref.repeat;
  // Split and rhythm keys are shown as note numbers, repeat + 21, so repeat 39 reads 60; tones,
  // parts and MIDI channels count from 1.
  const std::string key = std::to_string(r + 21);
  switch (ref.kind) {
    case ItemKind::kPerformance:
      if (b == BlockId::kMidiChannel) return " Performance Midi:" + n1(r) + " Buffer Received";
      if (b == BlockId::kPart) return " Performance Part: " + n1(r) + " Buffer Received";
      return std::string(" Performance ") + word(b) + " Buffer Received";
    case ItemKind::kPatch:
      if (ref.index == kTemporaryIndex) {
        if (b == BlockId::kMfx) {
          // The temporary patch's MFX line shows the block's first byte, or 0 when there is none.
          return "Buffer Patch MFX " + std::to_string(data.empty() ? 0 : data[0]) + " Received";
        }
        if (b == BlockId::kTone) return "Buffer Patch Tone: " + n1(r) + " Received";
        if (b == BlockId::kSplitKey) return "Buffer Patch S-Key: " + key + " Received";
        return std::string("Buffer Patch ") + word(b) + " Received";
      }
      if (b == BlockId::kTone)
        return " Part: " + n1(ref.index) + " Patch Tone: " + n1(r) + " Received";
      if (b == BlockId::kSplitKey) {
        return " Part: " + n1(ref.index) + " Patch S-Key: " + key + " Received";
      }
      return " Part: " + n1(ref.index) + " Patch " + word(b) + " Received";
    case ItemKind::kRhythm:
      if (ref.index == kTemporaryIndex) {
        if (b == BlockId::kRhythmTone) return " Buffer Rhythm Tone: " + n1(r) + " Received";
        return std::string(" Buffer Rhythm ") + word(b) + " Received";
      }
      if (b == BlockId::kRhythmTone) {
        return " Part: " + n1(ref.index) + " Rhythm Tone: " + n1(r) + " Received";
      }
      return " Part: " + n1(ref.index) + " Rhythm " + word(b) + " Received";
    case ItemKind::kUserPerformance:
      if (b == BlockId::kMidiChannel) {
        return " Performance: " + n1(ref.index) + " Midi: " + n1(r) + " Received";
      }
      if (b == BlockId::kPart) {
        return " Performance: " + n1(ref.index) + " Part: " + n1(r) + " Received";
      }
      return " Performance: " + n1(ref.index) + " " + word(b) + " Received";
    case ItemKind::kUserPatch:
      if (b == BlockId::kTone) return " Patch: " + n1(ref.index) + " Tone: " + n1(r) + " Received";
      if (b == BlockId::kSplitKey)
        return " Patch: " + n1(ref.index) + " S-Key: " + key + " Received";
      return " Patch: " + n1(ref.index) + " " + word(b) + " Received";
    case ItemKind::kUserRhythm:
      if (b == BlockId::kRhythmTone)
        return " Rhythm: " + n1(ref.index) + " T-Key: " + key + " Received";
      return " Rhythm: " + n1(ref.index) + " " + word(b) + " Received";
    case ItemKind::kSystem:
      break;
  }
  // System blocks get no status line.
  return {};
}

Exchange::Exchange(Session& session, Scheduler& scheduler, ExchangeSettings settings)
    : session_(session), scheduler_(scheduler), settings_(settings) {}

Exchange::~Exchange() {
  // Timers still armed would call back into a destroyed exchange.
  for (Outstanding& o : outstanding_) cancelTimer(o);
}

void Exchange::observe(ExchangeRole role, ExchangeObserver* observer) {
  // One observer per role: registering replaces the previous one.
  observers_[static_cast<std::size_t>(role)] = observer;
}

void Exchange::forget(ExchangeRole role, const ExchangeObserver* observer) {
  ExchangeObserver*& slot = observers_[static_cast<std::size_t>(role)];
  // Cleared only when the slot still holds this observer, so a newer one registered under the same
  // role stays.
  if (slot == observer) slot = nullptr;
}

template <typename F>
void Exchange::tell(F&& f) const {
  // A copy: an observer may register or forget observers while it is told.
  const auto observers = observers_;
  for (ExchangeObserver* o : observers) {
    if (o != nullptr) f(*o);
  }
}

template <typename F>
bool Exchange::anyTakes(F&& f) const {
  // Observers are asked in role order, and the first that takes the call ends the search.
  const auto observers = observers_;
  for (ExchangeObserver* o : observers) {
    if (o != nullptr && f(*o)) return true;
  }
  return false;
}

const TransferPolicy& Exchange::policy() const {
  return transferPolicy(session_.TransferState);
}

void Exchange::showStatus(const std::string& text) {
  session_.views().statusText(
      session_.BulkDialogOpen ? StatusTarget::kBulkDialog : StatusTarget::kStatus, text);
}

void Exchange::startOperation(TransferCode state) {
  // Dropping the previous operation's requests and bumping operation_ keeps its queued
  // consumptions from running into the new operation.
  forgetAll();
  window_ = std::max(1, settings_.window);
  answersAtWindow_ = 0;
  frontier_.reset();
  predicted_.clear();
  arrived_.clear();
  session_.TransferState = state;
}

void Exchange::endOperation(const std::string& reason) {
  // TransferState is cleared before observers hear the reason, so an observer sees no running
  // operation.
  session_.TransferState = transfer::kNone;
  forgetAll();
  tell([&](ExchangeObserver& o) { o.operationEnded(reason); });
}

void Exchange::forgetAll() {
  // Probes belong to no operation and keep their own time-out.
  for (Outstanding& o : outstanding_) {
    if (!o.probeDone) cancelTimer(o);
  }
  std::erase_if(outstanding_, [](const Outstanding& o) { return !o.probeDone; });
  ready_.clear();
  // Consumptions scheduled by ask compare this count and drop themselves once it has moved on.
  ++operation_;
}

void Exchange::probe(const Request& request, Micros timeout, std::function<void(bool)> done) {
  // A probe is tracked like any request but carries done. Its answer calls done(true) without
  // leading a chain; its time-out removes it and calls done(false) without retries.
  Outstanding& o = track(request);
  o.probeDone = std::move(done);
  o.timeout = timeout;
  send(o);
}

void Exchange::cancelTimer(Outstanding& o) {
  if (o.timerArmed) scheduler_.cancel(o.timer);
  o.timerArmed = false;
}

bool Exchange::ask(const std::optional<Request>& request) {
  if (!request) return false;
  const std::uint32_t n = request->address.number();
  // Asked ahead and already here: the chain goes on with it at the next turn.
  const auto ready = std::find_if(ready_.begin(), ready_.end(),
                                  [&](const Request& r) { return r.address.number() == n; });
  if (ready != ready_.end()) {
    const Request r = *ready;
    ready_.erase(ready);
    // Handled at the next turn, not inside ask, and only if the exchange and the same operation
    // still exist.
    scheduler_.after(Micros{0},
                     [this, alive = std::weak_ptr<bool>(alive_), r, operation = operation_] {
                       if (!alive.expired() && operation == operation_) consume(r);
                     });
    chainAsked(*request);
    return true;
  }
  // Asked ahead and on its way: the chain now waits for it.
  if (Outstanding* o = outstandingFor(n); o != nullptr && o->prefetch) {
    o->prefetch = false;
    chainAsked(*request);
    return true;
  }
  issue(*request, false);
  chainAsked(*request);
  return true;
}

void Exchange::issue(const Request& request, bool prefetch) {
  // Once a module has answered a whole block in place of a part, partial requests are widened
  // before their first sending.
  if (wholeBlocksOnly_) {
    if (auto whole = wholeBlockFor(request)) {
      Outstanding& o = track(whole->request);
      o.part = whole->part;
      o.prefetch = prefetch;
      send(o);
      return;
    }
  }
  Outstanding& o = track(request);
  o.prefetch = prefetch;
  send(o);
}

Exchange::Outstanding* Exchange::outstandingFor(std::uint32_t address) {
  for (Outstanding& o : outstanding_) {
    // A widened request also counts as outstanding for the part it was widened from.
    if (o.request.address.number() == address || (o.part && o.part->address.number() == address)) {
      return &o;
    }
  }
  return nullptr;
}

void Exchange::chainAsked(const Request& request) {
  // The frontier follows the chain even while the window is down to one request, so that
  // asking ahead starts again from where the chain is when the window opens.
  if (settings_.window <= 1) return;
  // A request the frontier already predicted leaves the frontier where it is. Any other request
  // moves the frontier there, so prediction restarts from the chain's real position.
  if (predicted_.count(request.address.number()) == 0) frontier_ = decodeAddress(request.address);
  topUp();
}

void Exchange::topUp() {
  // Asking ahead needs a window above one and a policy that allows it.
  if (window_ <= 1 || !policy().asksAhead) return;
  // Requests asked again go before any asked ahead.
  if (std::any_of(outstanding_.begin(), outstanding_.end(),
                  [](const Outstanding& o) { return o.lost; })) {
    return;
  }
  while (frontier_) {
    // Probes do not count against the window, but requests marked lost do.
    const auto waiting = std::count_if(outstanding_.begin(), outstanding_.end(),
                                       [](const Outstanding& o) { return !o.probeDone; });
    if (waiting >= window_) return;
    const auto next = predictAfter(frontier_->ref);
    if (!next) return;
    frontier_ = decodeAddress(next->address);
    const std::uint32_t n = next->address.number();
    // A block already predicted or already waited for is skipped, though the frontier still moves
    // past it.
    if (!predicted_.insert(n).second || outstandingFor(n) != nullptr) continue;
    issue(*next, true);
  }
}

// Predicts, without asking, the request that would follow ref. For a check the observers decide;
// for a name scan it is the next user item's common block; otherwise it comes from chainStep.
std::optional<Request> Exchange::predictAfter(const BlockRef& ref) const {
  const TransferPolicy& p = policy();
  if (p.follow == FollowOn::kVerify) {
    std::optional<Request> next;
    anyTakes([&](ExchangeObserver& o) { return (next = o.verifyNext(ref)).has_value(); });
    return next;
  }
  if (p.follow == FollowOn::kNameScan) {
    if (isUserKind(ref.kind) && ref.block == BlockId::kCommon &&
        ref.index + 1 < itemDef(ref.kind).count) {
      return blockRequest(ref.kind, ref.index + 1, kNameScanCode, 0);
    }
    return std::nullopt;
  }
  const Step step = chainStep(ref);
  if (step.dependsOn) {
    // Only a block that has arrived can say what comes after it.
    const auto address = blockAddress(*step.dependsOn);
    // Example: after a patch's reverb, the next block depends on the type byte of its common
    // block, so nothing is predicted until that block has arrived.
    if (!address || arrived_.count(address->number()) == 0) return std::nullopt;
  }
  switch (step.kind) {
    case Step::Kind::kAsk:
      return requestFor(step.next);
    case Step::Kind::kItemEnd:
      if (p.itemEnd == ItemEnd::kNextBulkItem) {
        if (const auto next = nextBulkItem(ref)) return requestFor(*next);
      }
      return std::nullopt;
    case Step::Kind::kEnd:
      return std::nullopt;
  }
  return std::nullopt;
}

void Exchange::consume(const Request& request) {
  // With no operation running, there is nothing to go on with.
  if (session_.TransferState == transfer::kNone) return;
  const auto at = decodeAddress(request.address);
  if (!at) return;
  // The answer was stored when it came; the chain now reads it back from the image and goes on as
  // if it had just arrived.
  const auto data = readBlock(session_.images, at->ref, at->offset, request.size.number());
  session_.ReceiveStatus = receiveStatusText(at->ref, data);
  showStatus(session_.ReceiveStatus);
  followOn(at->ref, data);
}

// Widens a partial request to its whole block and keeps the part. Example: 14 bytes at offset 0 of
// a 64-byte block become a 64-byte request at the block's address. A request that already covers
// the whole block gives nothing.
std::optional<Exchange::Outstanding> Exchange::wholeBlockFor(const Request& partial) {
  const auto at = decodeAddress(partial.address);
  if (!at) return std::nullopt;
  const auto block = locate(at->ref);
  const auto address = blockAddress(at->ref);
  if (!block || !address) return std::nullopt;
  if (at->offset == 0 && partial.size.number() == block->size) return std::nullopt;  // whole
  Outstanding o;
  o.request = Request{*address, sizeField(block->size)};
  o.part = partial;
  return o;
}

Exchange::Outstanding& Exchange::track(const Request& request) {
  // A request asked again while it is waited for keeps its place and its count.
  for (Outstanding& o : outstanding_) {
    if (o.request.address == request.address) {
      // Its previous time-out is stopped; send arms a new one.
      cancelTimer(o);
      o.request = request;
      return o;
    }
  }
  Outstanding o;
  o.request = request;
  outstanding_.push_back(std::move(o));
  return outstanding_.back();
}

void Exchange::send(Outstanding& o) {
  // The time-out starts when the request has left: behind a paced burst it may wait a while.
  o.serial = nextSerial_++;
  const Request request = o.request;
  const std::uint32_t n = request.address.number();
  // Asked first: data sets sent from now on reach the module after this asking.
  if (o.firstSent == 0) o.firstSent = session_.sendSerial() + 1;
  session_.SendRQ1(
      request.address, request.size,
      [this, alive = std::weak_ptr<bool>(alive_), n, serial = o.serial](Micros lastByte) {
        if (!alive.expired()) armAfterLeft(n, serial, lastByte);
      });
}

void Exchange::armAfterLeft(std::uint32_t address, std::uint64_t serial, Micros lastByte) {
  for (Outstanding& o : outstanding_) {
    // Only the latest sending of a request that is still waited for arms a timer.
    if (o.request.address.number() != address || o.serial != serial) continue;
    cancelTimer(o);
    o.timerArmed = true;
    // A probe waits for its own time-out, every other request for the settings' one.
    o.timer = scheduler_.after(lastByte + (o.probeDone ? o.timeout : settings_.answerTimeout),
                               [this, address] { onTimeout(address); });
    return;
  }
}

void Exchange::onTimeout(std::uint32_t address) {
  const auto it = std::find_if(outstanding_.begin(), outstanding_.end(), [&](const Outstanding& o) {
    return o.request.address.number() == address;
  });
  if (it == outstanding_.end()) return;
  it->timerArmed = false;
  // A probe gets no retries: it is removed and told it failed.
  if (it->probeDone) {
    const auto done = std::move(it->probeDone);
    outstanding_.erase(it);
    done(false);
    return;
  }
  // A lost answer may be a module whose input is full: fewer requests are kept on their way
  // (half as many), and the window opens again as answers come (one more after a window's
  // worth of answers). The other requests in flight go on while this one is asked again.
  window_ = std::max(1, window_ / 2);
  answersAtWindow_ = 0;
  // Within the retry count, the request is only marked lost; askLostAgain sends it when the window
  // has room.
  if (it->attempts <= settings_.retries) {
    it->lost = true;
    askLostAgain();
    return;
  }
  // The address reported is the one the caller asked for, even when its whole block was asked in
  // its place.
  const Address a = it->part ? it->part->address : it->request.address;
  outstanding_.erase(it);
  askLostAgain();
  // While an operation runs, an observer may take the give-up. Otherwise the status line reports
  // it, and any running operation ends.
  if (session_.TransferState != transfer::kNone &&
      anyTakes([&](ExchangeObserver& o) { return o.gaveUp(a); })) {
    return;
  }
  std::string what = " No answer from the module: " + toHex(a);
  if (const auto at = decodeAddress(a)) what += " (" + describe(at->ref) + ")";
  session_.ReceiveStatus = what;
  showStatus(what);
  if (session_.TransferState != transfer::kNone) endOperation(what);
}

void Exchange::askLostAgain() {
  // A request asked again goes only when fewer than a window of others are on their way: a
  // module whose input was full would lose it again behind the requests asked ahead.
  for (;;) {
    const auto onTheirWay =
        std::count_if(outstanding_.begin(), outstanding_.end(),
                      [](const Outstanding& o) { return !o.probeDone && !o.lost; });
    // Each request sent again counts toward the window, so the loop stops once a window's worth is
    // on its way.
    if (onTheirWay >= window_) return;
    const auto it = std::find_if(outstanding_.begin(), outstanding_.end(),
                                 [](const Outstanding& o) { return o.lost; });
    if (it == outstanding_.end()) return;
    it->lost = false;
    ++it->attempts;
    // A module may ignore a request for part of a block: the next asking is for the whole
    // block, which every module answers, and the part is taken from it.
    if (!it->part) {
      if (auto whole = wholeBlockFor(it->request)) {
        const std::uint32_t n = whole->request.address.number();
        const bool taken = std::any_of(
            outstanding_.begin(), outstanding_.end(),
            [&](const Outstanding& o) { return &o != &*it && o.request.address.number() == n; });
        if (!taken) {
          it->request = whole->request;
          it->part = whole->part;
        }
      }
    }
    send(*it);
  }
}

bool Exchange::waitsFor(const Address& address) const {
  // Matches the asked address exactly; the dispatcher takes any data set there as a block,
  // whatever its length.
  return std::any_of(outstanding_.begin(), outstanding_.end(),
                     [&](const Outstanding& o) { return o.request.address == address; });
}

bool Exchange::lateEcho(const Address& address, std::span<const Byte> data) {
  const Micros now = scheduler_.now();
  // Records past their time are dropped first.
  std::erase_if(extraAnswers_, [&](const ExtraAnswers& e) { return now > e.until; });
  const std::uint32_t n = address.number();
  // Only the same bytes (where the answer and the echo overlap: an asking of the whole block in
  // place of its first bytes echoes more) are a late echo. Other bytes at the address are newer
  // data, and the echo may still come after them: one address can be read for one item after
  // another (a card name scan).
  const auto e =
      std::find_if(extraAnswers_.begin(), extraAnswers_.end(), [&](const ExtraAnswers& x) {
        const std::size_t common = std::min(data.size(), x.data.size());
        return x.address == n &&
               std::equal(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(common),
                          x.data.begin());
      });
  if (e == extraAnswers_.end()) return false;
  // Each record stands for count echoes; the last one seen removes it.
  if (--e->count == 0) extraAnswers_.erase(e);
  return true;
}

void Exchange::expectEchoes(const Outstanding& answered, std::span<const Byte> data) {
  if (answered.attempts <= 1) return;
  const std::uint32_t n = answered.request.address.number();
  // The echo of asking k comes about (k - 1) time-outs after the first answer, or later when
  // the module was slower than the time-out.
  extraAnswers_.push_back({n,
                           answered.attempts - 1,
                           scheduler_.now() + settings_.answerTimeout * answered.attempts,
                           {data.begin(), data.end()}});
  // Only the 64 newest records are kept.
  if (extraAnswers_.size() > 64) extraAnswers_.erase(extraAnswers_.begin());
}

std::optional<std::uint64_t> Exchange::answered(const Address& address,
                                                std::span<const Byte> data) {
  const std::uint32_t n = address.number();
  const auto it = std::find_if(outstanding_.begin(), outstanding_.end(), [&](const Outstanding& o) {
    return o.request.address.number() == n;
  });
  if (it == outstanding_.end()) return std::nullopt;
  cancelTimer(*it);
  // Example: with the setting at 8 and the window at 2, two answers open it to 3, and three more
  // open it to 4.
  if (window_ < settings_.window && ++answersAtWindow_ >= window_) {
    ++window_;
    answersAtWindow_ = 0;
  }
  expectEchoes(*it, data);
  // firstSent is returned so the caller can lay newer editor data over the answer.
  const std::uint64_t since = it->firstSent;
  outstanding_.erase(it);
  // The freed place may let a lost request go out again.
  askLostAgain();
  return since;
}

void Exchange::onDamagedAnswer(const Address& address) {
  const auto it = std::find_if(outstanding_.begin(), outstanding_.end(),
                               [&](const Outstanding& o) { return o.request.address == address; });
  if (it == outstanding_.end()) return;
  cancelTimer(*it);
  // Flagged as armed so the zero-delay timer can be cancelled. The damaged answer is then handled
  // as a time-out at the next turn, retry included.
  it->timerArmed = true;
  it->timer = scheduler_.after(Micros{0}, [this, n = address.number()] { onTimeout(n); });
}

void Exchange::onBlock(const Address& address, std::span<const Byte> data, Source source) {
  const auto at = decodeAddress(address);
  if (!at) return;
  // A late echo of a request asked more than once is told first: the same address may be asked
  // again already (a card name scan reads every item through one address), and the echo must
  // not be taken for the new answer.
  if (source == Source::kModule && lateEcho(address, data)) return;
  if (source == Source::kModule) {
    // The whole block asked in place of a part of it: the part is the answer.
    const auto it =
        std::find_if(outstanding_.begin(), outstanding_.end(),
                     [&](const Outstanding& o) { return o.part && o.request.address == address; });
    if (it != outstanding_.end()) {
      const Request part = *it->part;
      const bool prefetch = it->prefetch;
      const auto partAt = decodeAddress(part.address);
      const std::size_t length = part.size.number();
      // The whole block must cover the part; otherwise the data is taken below as an answer at its
      // own address.
      if (partAt && partAt->offset + length <= data.size()) {
        cancelTimer(*it);
        expectEchoes(*it, data);
        const std::uint64_t since = it->firstSent;
        outstanding_.erase(it);
        wholeBlocksOnly_ = true;
        if (const auto start = blockAddress(partAt->ref)) arrived_.insert(start->number());
        // A part asked ahead is stored now but leads no chain; ask finds it in ready_ when the
        // chain reaches it.
        if (prefetch) ready_.push_back(part);
        handle(*partAt, withLaterData(*partAt, data.subspan(partAt->offset, length), since),
               !prefetch);
        if (prefetch) topUp();
        return;
      }
    }
  }
  std::function<void(bool)> probeDone;
  if (source == Source::kModule) {
    const auto it = std::find_if(
        outstanding_.begin(), outstanding_.end(),
        [&](const Outstanding& o) { return o.probeDone && o.request.address == address; });
    if (it != outstanding_.end()) probeDone = std::move(it->probeDone);
  }
  std::optional<Request> askedAhead;
  if (source == Source::kModule) {
    // Read before answered erases the entry.
    if (const Outstanding* o = outstandingFor(address.number()); o != nullptr && o->prefetch) {
      askedAhead = o->request;
    }
  }
  const auto since = source == Source::kModule ? answered(address, data) : std::nullopt;
  const bool waitedFor = since.has_value();
  std::vector<Byte> brought;
  if (waitedFor) {
    if (const auto start = blockAddress(at->ref)) arrived_.insert(start->number());
    brought = withLaterData(*at, data, *since);
    // data now points at brought, which lives to the end of this call.
    data = brought;
  }
  if (probeDone) {
    // A probe's answer is stored and leads no chain on.
    handle(*at, data, false);
    probeDone(true);
    return;
  }
  if (waitedFor && askedAhead) {
    // Stored now; the chain goes on with it when it gets there.
    ready_.push_back(*askedAhead);
    handle(*at, data, false);
    topUp();
    return;
  }
  // Data nobody waited for, including looped-back data, is stored and refreshed but leads no
  // chain.
  handle(*at, data, waitedFor);
}

// Lays over the answer every byte the editor sent to the same block after the asking, so a change
// made while the answer was on its way is not undone. Example: for an answer covering offsets 0-63
// and a later 2-byte send at offset 20, the result holds the sent bytes at 20 and 21.
std::vector<Byte> Exchange::withLaterData(const Located& at, std::span<const Byte> data,
                                          std::uint64_t since) const {
  std::vector<Byte> out(data.begin(), data.end());
  const auto& recent = session_.recentData();
  // Numbered in the order sent: only those after the asking are looked at.
  const auto first = std::partition_point(
      recent.begin(), recent.end(), [&](const Session::SentData& d) { return d.serial <= since; });
  for (auto it = first; it != recent.end(); ++it) {
    const Session::SentData& sent = *it;
    const auto to = decodeAddress(sent.address);
    if (!to || !(to->ref == at.ref)) continue;
    const std::size_t from = std::max(to->offset, at.offset);
    const std::size_t end = std::min(to->offset + sent.data.size(), at.offset + out.size());
    for (std::size_t i = from; i < end; ++i) out[i - at.offset] = sent.data[i - to->offset];
  }
  return out;
}

// Stores one located answer unless the policy routes it elsewhere; only a block that was waited
// for goes on to followOn.
void Exchange::handle(const Located& located, std::span<const Byte> data, bool waitedFor) {
  const Located* at = &located;
  const BlockRef& ref = at->ref;

  if (ref.kind == ItemKind::kSystem) {
    // Read back for a verified write, a system block leads no system chain on.
    const bool verifying = policy().follow == FollowOn::kVerify;
    // The system data stores the block; when checking, the block instead goes on to followOn for
    // comparison.
    if (system_ != nullptr) system_->onBlock(*at, data, waitedFor && !verifying);
    if (verifying && waitedFor) followOn(ref, data);
    return;
  }

  // An expansion-card name scan reads names through the temporary area; the answer is a name
  // and the image keeps what it had.
  const bool temporary = ref.kind == ItemKind::kPerformance ||
                         ((ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) &&
                          ref.index == kTemporaryIndex);
  const TransferPolicy& p = policy();
  if (p.follow == FollowOn::kCardName && waitedFor && temporary && ref.block == BlockId::kCommon) {
    // If no observer takes the name, the scan ends.
    if (!anyTakes([&](ExchangeObserver& o) { return o.cardName(ref.kind, data); })) endOperation();
    return;
  }

  if (p.follow == FollowOn::kVerify &&
      anyTakes([&](ExchangeObserver& o) { return o.comparedOnly(*at, data); })) {
    if (waitedFor) followOn(ref, data);
    return;
  }
  writeBlock(session_.images, ref, at->offset, data);
  // The image is written before the windows are told, so they read the new bytes.
  refreshOnArrival(ref);
  session_.ReceiveStatus = receiveStatusText(ref, data);
  if (waitedFor) followOn(ref, data);
}

void Exchange::refreshOnArrival(const BlockRef& ref) {
  Views& views = session_.views();
  const TransferPolicy& p = policy();
  const bool effect =
      ref.block == BlockId::kMfx || ref.block == BlockId::kChorus || ref.block == BlockId::kReverb;
  const bool buffered = ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm;

  // Rhythm tones refresh only the key list's name when the policy asks for that.
  if (ref.kind == ItemKind::kRhythm && ref.block == BlockId::kRhythmTone && p.keyListNames) {
    views.blockArrived(ref, Refresh::kKeyListName);
  } else {
    views.blockArrived(ref, Refresh::kBlock);
  }
  // Observers hear of temporary and performance blocks; user bank blocks are not reported to them.
  if (!isUserKind(ref.kind)) tell([&](ExchangeObserver& o) { o.blockArrived(ref); });
  if (effect && buffered && ref.index == kTemporaryIndex &&
      p.effectLabels == itemDef(ref.kind).layout) {
    views.blockArrived(ref, Refresh::kEffectLabels);
  }
  if (ref.block != BlockId::kCommon) return;
  // Name, category and patch type come from the common block as it now stands in the image.
  const auto common = readBlock(session_.images, ref, 0, 14);

  if (ref.kind == ItemKind::kPatch && p.notesPatchType) {
    session_.patchType[static_cast<std::size_t>(ref.index)] = common[13];
  }
  if (isUserKind(ref.kind)) {
    const std::string name = itemName(common);
    const auto n = static_cast<std::size_t>(ref.index);
    if (ref.kind == ItemKind::kUserPerformance) session_.userNames.performance[n] = name;
    if (ref.kind == ItemKind::kUserRhythm) session_.userNames.rhythm[n] = name;
    if (ref.kind == ItemKind::kUserPatch) {
      session_.userNames.patch[n] = name;
      session_.userNames.patchCategory[n] = common[12];
      if (p.notesUserPatchType) session_.userPatchType[n] = common[13];
    }
    views.blockArrived(ref, Refresh::kBankRow);
  }
}

void Exchange::followOn(const BlockRef& ref, std::span<const Byte> data) {
  const TransferCode state = session_.TransferState;
  const TransferPolicy& p = policy();
  const Layout layout = itemDef(ref.kind).layout;

  // Progress counts user items by their index and performance data by part repeat.
  if (p.reportsBulkProgress) {
    if (isUserKind(ref.kind) && ref.block == BlockId::kCommon) {
      tell([&](ExchangeObserver& o) { o.bulkProgress(ref.kind, ref.index); });
    }
    if (ref.kind == ItemKind::kPerformance && ref.block == BlockId::kPart) {
      tell([&](ExchangeObserver& o) { o.bulkProgress(ref.kind, ref.repeat); });
    }
  }

  switch (p.follow) {
    case FollowOn::kNothing:
      return;
    case FollowOn::kVerify:
      tell([&](ExchangeObserver& o) { o.verifyAnswer(ref, data); });
      return;
    case FollowOn::kEffectWindow:
      // Only the block the effect window wants ends the operation; earlier blocks go on along the
      // chain.
      if (ref.block == p.effectBlock) {
        action::EffectData answer{state, {0}};  // 0: the start offset the display reads first
        answer.data.insert(answer.data.end(), data.begin(), data.end());
        session_.views().windowAction(answer);
        endOperation();
        return;
      }
      break;
    case FollowOn::kBlockToClip:
      // The block is copied from the image into the clip slot for its layout and block, when there
      // is one.
      if (ClipSlot* slot = session_.clips.slot(layout, ref.block)) {
        *slot = {readBlock(session_.images, ref, 0, locate(ref)->size)};
      }
      endOperation();
      return;
    case FollowOn::kNameScan:
      if (ref.block == BlockId::kCommon && isUserKind(ref.kind)) {
        // The next user item's common block is asked for; after the bank's last item, the status
        // line is cleared and the scan ends.
        if (ref.index + 1 < itemDef(ref.kind).count) {
          askBlock(ref.kind, ref.index + 1, kNameScanCode, 0);
        } else {
          session_.ReceiveStatus.clear();
          endOperation();
        }
        return;
      }
      break;
    case FollowOn::kChain:
    case FollowOn::kCardName:
      break;
  }
  // The first rhythm tone block to arrive goes to the rhythm clip and ends the operation.
  if (p.rhythmToneToLibrarian && ref.block == BlockId::kRhythmTone) {
    session_.clips.RhythmClip.rhythmTone = {readBlock(session_.images, ref, 0, locate(ref)->size)};
    endOperation();
    tell([](ExchangeObserver& o) { o.toLibrarian(Layout::kRhythm); });
    return;
  }
  nextInChain(ref);
}

// Every item starts with common, MFX, chorus and reverb. A performance then asks for 16 MIDI
// channel blocks and then its parts. A patch asks for TMT and 4 tones when its type byte is 0, or
// 88 split keys when it is 1. A rhythm set asks for 88 rhythm tones. Policy flags can end a chain
// earlier.
Exchange::Step Exchange::chainStep(const BlockRef& ref) const {
  const TransferPolicy& p = policy();
  const Layout layout = itemDef(ref.kind).layout;
  const bool temporary =
      ref.kind == ItemKind::kPerformance || (!isUserKind(ref.kind) && ref.index == kTemporaryIndex);
  // The running operation ends the temporary item's chain after its reverb.
  const bool endsAtReverb = temporary && p.endsAfterTemporaryReverb == layout;
  auto ask = [&](BlockId id, int repeat) {
    return Step{Step::Kind::kAsk, BlockRef{ref.kind, ref.index, id, repeat}, std::nullopt};
  };
  const Step itemEndStep{Step::Kind::kItemEnd, ref, std::nullopt};
  const Step endStep{Step::Kind::kEnd, ref, std::nullopt};
  // The first blocks of every item: common, MFX, chorus, reverb.
  switch (ref.block) {
    case BlockId::kCommon:
      return ask(BlockId::kMfx, 0);
    case BlockId::kMfx:
      return ask(BlockId::kChorus, 0);
    case BlockId::kChorus:
      return ask(BlockId::kReverb, 0);
    default:
      break;
  }

  switch (layout) {
    case Layout::kPerformance:
      if (ref.block == BlockId::kReverb) {
        if (endsAtReverb) return endStep;
        return ask(BlockId::kMidiChannel, 0);
      }
      if (ref.block == BlockId::kMidiChannel) {
        if (ref.repeat < 15) return ask(BlockId::kMidiChannel, ref.repeat + 1);
        if (p.endsAfterMidiChannels) return endStep;
        return ask(BlockId::kPart, 0);
      }
      if (ref.block == BlockId::kPart) {
        if (ref.kind == ItemKind::kPerformance && p.partsLeadToTheirSounds) {
          // All performance data: each part's own patch or rhythm set follows the part.
          const auto part = readBlock(session_.images, ref, 4, 1);
          const bool rhythm = !part.empty() && partSound(part[0]) == PartSound::kRhythm;
          // The step depends on this part block, whose byte 4, a bank-select MSB, chose the sound;
          // predictAfter waits for it.
          return Step{Step::Kind::kAsk,
                      BlockRef{rhythm ? ItemKind::kRhythm : ItemKind::kPatch, ref.repeat,
                               BlockId::kCommon, 0},
                      ref};
        }
        // Parts run up to the session's part count.
        if (ref.repeat + 1 < session_.partCount()) return ask(BlockId::kPart, ref.repeat + 1);
        return itemEndStep;
      }
      return endStep;
    case Layout::kPatch: {
      if (ref.block == BlockId::kReverb) {
        if (endsAtReverb) return endStep;
        const BlockRef common{ref.kind, ref.index, BlockId::kCommon, 0};
        const auto type = readBlock(session_.images, common, 13, 1);
        Step step = itemEndStep;  // a patch type the module does not have: no more blocks
        if (!type.empty() && type[0] == 0) step = ask(BlockId::kTmt, 0);
        if (!type.empty() && type[0] == 1) step = ask(BlockId::kSplitKey, 0);
        // The choice reads the common block's type byte, so a prediction must wait for that block.
        step.dependsOn = common;
        return step;
      }
      if (ref.block == BlockId::kTmt) return ask(BlockId::kTone, 0);
      if (ref.block == BlockId::kTone && ref.repeat < 3) return ask(BlockId::kTone, ref.repeat + 1);
      if (ref.block == BlockId::kSplitKey && ref.repeat < 87) {
        return ask(BlockId::kSplitKey, ref.repeat + 1);
      }
      return itemEndStep;
    }
    case Layout::kRhythm:
      if (ref.block == BlockId::kReverb) {
        if (endsAtReverb) return endStep;
        return ask(BlockId::kRhythmTone, 0);
      }
      if (ref.block == BlockId::kRhythmTone && ref.repeat < 87) {
        return ask(BlockId::kRhythmTone, ref.repeat + 1);
      }
      return itemEndStep;
    case Layout::kSystem:
      break;
  }
  return endStep;
}

// Carries out chainStep's answer: asks for the next block, ends the item or ends the operation.
void Exchange::nextInChain(const BlockRef& ref) {
  const Step step = chainStep(ref);
  switch (step.kind) {
    case Step::Kind::kAsk:
      ask(requestFor(step.next));
      return;
    case Step::Kind::kItemEnd:
      return itemEnd(ref);
    case Step::Kind::kEnd:
      return endOperation();
  }
}

std::optional<Request> Exchange::requestFor(const BlockRef& ref) {
  return requestForBlock(ref);
}

std::optional<BlockRef> Exchange::nextBulkItem(const BlockRef& ref) const {
  // After part n's patch or rhythm set comes performance part n + 1, whose chain step leads on to
  // that part's sound.
  if ((ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) &&
      ref.index < kTemporaryIndex) {
    if (ref.index + 1 < session_.partCount()) {
      return BlockRef{ItemKind::kPerformance, 0, BlockId::kPart, ref.index + 1};
    }
    return std::nullopt;
  }
  // A user bank goes on with the next item's common block until the kind's count is reached.
  if (isUserKind(ref.kind) && ref.index + 1 < itemDef(ref.kind).count) {
    return BlockRef{ref.kind, ref.index + 1, BlockId::kCommon, 0};
  }
  return std::nullopt;
}

void Exchange::itemEnd(const BlockRef& ref) {
  const Layout layout = itemDef(ref.kind).layout;
  switch (policy().itemEnd) {
    case ItemEnd::kNextBulkItem: {
      const bool partSound = (ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) &&
                             ref.index < kTemporaryIndex;
      // Temporary items and the performance itself have no next bulk item, so the operation ends.
      if (!partSound && !isUserKind(ref.kind)) return endOperation();
      const ItemKind done = partSound ? ItemKind::kPerformance : ref.kind;
      if (const auto next = nextBulkItem(ref)) {
        ask(requestFor(*next));
      } else if (!anyTakes([&](ExchangeObserver& o) { return o.bulkItemDone(done, ref.index); })) {
        endOperation();
      }
      return;
    }
    case ItemEnd::kWholeToClip:
      if (ClipSlot* slot = session_.clips.slot(layout, std::nullopt)) {
        *slot = {readItem(session_.images, ref.kind, ref.index)};
      }
      return endOperation();
    case ItemEnd::kPatchToLibrarian:
      if (layout == Layout::kPatch) {
        session_.clips.PatchClip.whole = {readItem(session_.images, ref.kind, ref.index)};
        endOperation();
        tell([](ExchangeObserver& o) { o.toLibrarian(Layout::kPatch); });
        return;
      }
      return endOperation();
    case ItemEnd::kWriteUser:
      // The item now holds what the module really has; the write sends it on.
      session_.TransferState = transfer::kNone;
      forgetAll();
      if (!anyTakes([&](ExchangeObserver& o) { return o.writeItem(ref.kind, ref.index); })) {
        tell([](ExchangeObserver& o) { o.operationEnded({}); });
      }
      return;
    case ItemEnd::kEnd:
      return endOperation();
  }
}

}  // namespace quillon
