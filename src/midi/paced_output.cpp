#include "midi/paced_output.h"

#include <algorithm>
#include <iterator>
#include <optional>

namespace quillon {
namespace {

// A Roland data set: F0 41 dev model(2) 12 address(4) data... sum F7.
bool isDataSet(std::span<const std::uint8_t> m) {
  return m.size() >= 12 && m[0] == 0xF0 && m[1] == 0x41 && m[5] == 0x12;
}

// A Roland data request: F0 41 dev model(2) 11 address(4) size(4) sum F7.
bool isRequest(std::span<const std::uint8_t> m) {
  return m.size() >= 16 && m[0] == 0xF0 && m[1] == 0x41 && m[5] == 0x11;
}

// Four 7-bit bytes as one number. Addresses counted this way are contiguous: the byte after
// xx xx 7F is the next number, as the module counts them.
std::uint32_t sevenBit(std::span<const std::uint8_t> m, std::size_t at) {
  return (std::uint32_t{m[at]} << 21) | (std::uint32_t{m[at + 1]} << 14) |
         (std::uint32_t{m[at + 2]} << 7) | std::uint32_t{m[at + 3]};
}

std::uint32_t addressOf(std::span<const std::uint8_t> m) {
  return sevenBit(m, 6);
}

// The addresses a data set writes, or a request reads: [first, end).
struct Reach {
  std::uint32_t first = 0;
  std::uint32_t end = 0;
};
std::optional<Reach> reachOf(std::span<const std::uint8_t> m) {
  if (isDataSet(m)) {
    const std::uint32_t a = addressOf(m);
    return Reach{a, a + static_cast<std::uint32_t>(m.size() - 12)};
  }
  if (isRequest(m)) {
    const std::uint32_t a = addressOf(m);
    return Reach{a, a + sevenBit(m, 10)};
  }
  return std::nullopt;
}

bool touches(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  const auto x = reachOf(a);
  const auto y = reachOf(b);
  return x && y && x->first < y->end && y->first < x->end;
}

bool overlaps(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return isDataSet(a) && isDataSet(b) && touches(a, b);
}

}  // namespace

PacedOutput::PacedOutput(Scheduler& scheduler, MidiPort& inner, PacingSettings settings)
    : MidiPort(Direction::kOutput), scheduler_(scheduler), inner_(inner), settings_(settings) {
  inner_.setErrorHandler([this](std::string_view text) { reportError(text); });
}

PacedOutput::~PacedOutput() {
  if (timerArmed_) scheduler_.cancel(timer_);
}

void PacedOutput::close() {
  (void)discardQueued();
  inner_.close();
}

void PacedOutput::sendNow(std::span<const std::uint8_t> message) {
  inner_.send(message);
}

void PacedOutput::deliver(std::span<const std::uint8_t> message, Pace pace,
                          const Departure& departed) {
  if (pace != Pace::kBurst && settings_.coalesceEdits && coalesce(message, departed)) return;
  Waiting w{{message.begin(), message.end()}, pace, departed};
  if (pace == Pace::kLive) {
    const auto at = laneFor(message);
    if (at != queue_.end()) ++stats_.passed;
    queue_.insert(at, std::move(w));
  } else {
    queue_.push_back(std::move(w));
  }
  pump();
}

std::deque<PacedOutput::Waiting>::iterator PacedOutput::laneFor(
    std::span<const std::uint8_t> message) {
  // Only a data set can say which bytes it writes; anything else keeps its place.
  if (!isDataSet(message)) return queue_.end();
  auto at = queue_.end();
  while (at != queue_.begin()) {
    const Waiting& w = *std::prev(at);
    // A burst's data sets and requests that touch none of the edit's bytes: the module ends
    // with the same bytes whichever goes first. Edits, notes and anything that selects a
    // sound keep their order.
    const bool passable =
        ((w.pace == Pace::kBurst && isDataSet(w.message)) || isRequest(w.message)) &&
        !touches(w.message, message);
    if (!passable) break;
    --at;
  }
  return at;
}

bool PacedOutput::coalesce(std::span<const std::uint8_t> message, const Departure& departed) {
  if (!isDataSet(message)) return false;
  // The newest waiting data set of the same parameter (same header, address and length) takes
  // the new bytes, unless something queued after it writes any of those bytes: then the order
  // matters and the edit queues behind it.
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
    const std::vector<std::uint8_t>& w = it->message;
    const bool same = w.size() == message.size() && isDataSet(w) &&
                      std::equal(w.begin(), w.begin() + 10, message.begin());
    if (same) {
      Departure replaced = std::move(it->departed);
      const std::vector<std::uint8_t> old = std::move(it->message);
      it->message.assign(message.begin(), message.end());
      it->departed = departed;
      ++stats_.coalesced;
      if (replaced) replaced(old, Micros{0}, Fate::kDropped);
      return true;
    }
    if (overlaps(w, message)) return false;
  }
  return false;
}

Micros PacedOutput::wireTime(std::size_t bytes) const {
  if (settings_.assumedBaud <= 0) return Micros{0};
  return Micros{static_cast<std::int64_t>(bytes) * 10'000'000 / settings_.assumedBaud};
}

Micros PacedOutput::due(const Waiting& w, Micros wireFree, bool anySent) const {
  if (!anySent) return Micros{0};
  return w.pace == Pace::kBurst ? wireFree + settings_.burstGap : wireFree;
}

PacedOutput::QueueState PacedOutput::queued() const {
  QueueState state;
  state.messages = queue_.size();
  const Micros now = scheduler_.now();
  Micros wireFree = wireFree_;
  bool anySent = anySent_;
  for (const Waiting& w : queue_) {
    state.bytes += w.message.size();
    const Micros at = std::max(now, due(w, wireFree, anySent));
    wireFree = at + wireTime(w.message.size());
    anySent = true;
  }
  if (!queue_.empty()) state.estimated = wireFree - now;
  return state;
}

std::vector<std::vector<std::uint8_t>> PacedOutput::discardQueued() {
  std::deque<Waiting> dropped;
  dropped.swap(queue_);
  if (timerArmed_) {
    scheduler_.cancel(timer_);
    timerArmed_ = false;
  }
  std::vector<std::vector<std::uint8_t>> messages;
  messages.reserve(dropped.size());
  for (Waiting& w : dropped) {
    if (w.departed) w.departed(w.message, Micros{0}, Fate::kDropped);
    messages.push_back(std::move(w.message));
  }
  return messages;
}

void PacedOutput::pump() {
  while (!queue_.empty()) {
    const Micros now = scheduler_.now();
    const Micros at = due(queue_.front(), wireFree_, anySent_);
    if (at > now) {
      // A live edit now at the front may be due before the burst message the timer waits for.
      if (timerArmed_ && timerAt_ > at) {
        scheduler_.cancel(timer_);
        timerArmed_ = false;
      }
      if (!timerArmed_) {
        timerArmed_ = true;
        timerAt_ = at;
        timer_ = scheduler_.after(at - now, [this] {
          timerArmed_ = false;
          pump();
        });
      }
      return;
    }
    Waiting w = std::move(queue_.front());
    queue_.pop_front();
    const Micros wire = wireTime(w.message.size());
    anySent_ = true;
    wireFree_ = now + wire;
    ++stats_.sent;
    inner_.send(w.message);
    if (w.departed) w.departed(w.message, wire, Fate::kLeft);
  }
}

}  // namespace quillon
