/*
 * Records the byte edits of each edit area (patch, rhythm set, performance, system) as undo steps,
 * undoes and redoes them, and keeps the histories of items chosen earlier. The session reports
 * each write through editing(), which opens one step per area and saves the old bytes from the
 * images. The step closes when the window's event ends, when a gesture ends or when commit() is
 * called; close() then reads the new bytes and pushes the step or merges it into the newest one.
 * Undo, redo and jumpTo() write old or new bytes back through the door's showRuns and sendRanges.
 * A step limit and a memory budget bound every track, and a lock set during a compare blocks undo
 * and redo of its area.
 */
#include "params/edit_history.h"

#include <algorithm>

#include "device/engine.h"
#include "params/field_text.h"
#include "params/param_editor.h"

namespace quillon {

// A patch or rhythm block at kTemporaryIndex is edited on its own; at any other index it is a
// part's item inside the performance, so it shares the performance's history. Other kinds have no
// area, and editing() ignores them.
std::optional<EditArea> editAreaOf(const BlockRef& ref) {
  switch (ref.kind) {
    case ItemKind::kSystem:
      return EditArea::kSystem;
    case ItemKind::kPerformance:
      return EditArea::kPerformance;
    case ItemKind::kPatch:
      return ref.index == kTemporaryIndex ? EditArea::kPatch : EditArea::kPerformance;
    case ItemKind::kRhythm:
      return ref.index == kTemporaryIndex ? EditArea::kRhythm : EditArea::kPerformance;
    default:
      return std::nullopt;
  }
}

// Patch mode, and any value not listed, falls to the patch area.
EditArea editAreaOf(Mode mode) {
  switch (mode) {
    case Mode::kPerformance:
      return EditArea::kPerformance;
    case Mode::kRhythm:
      return EditArea::kRhythm;
    case Mode::kPatch:
      break;
  }
  return EditArea::kPatch;
}

// Empty for a value outside the enum.
std::string_view areaName(EditArea area) {
  switch (area) {
    case EditArea::kPatch:
      return "Patch";
    case EditArea::kRhythm:
      return "Rhythm Set";
    case EditArea::kPerformance:
      return "Performance";
    case EditArea::kSystem:
      return "System";
  }
  return {};
}

// Registering as the session's edit recorder is what routes writes here; the destructor
// unregisters and cancels a pending close, so the timer never runs on a destroyed object.
EditHistory::EditHistory(ParamEditor& door, Engine& engine)
    : door_(door), session_(engine.session), scheduler_(engine.exchange.scheduler()) {
  session_.setEditRecorder(this);
}

EditHistory::~EditHistory() {
  session_.setEditRecorder(nullptr);
  if (closeTimer_) scheduler_.cancel(*closeTimer_);
}

// ---------------------------------------------------------------------------------------------
// Recording.

void EditHistory::editing(const BlockRef& ref, std::size_t offset, std::size_t length,
                          bool answered) {
  // Old values are read from the images in capture(), so this has to run before the images change.
  const auto area = editAreaOf(ref);
  const auto span = locate(ref);
  // Drops unknown areas, blocks without a layout, offsets past the block and empty writes, then
  // clips the length: for a 20-byte block, offset 18 and length 5 become length 2.
  if (!area || !span || offset >= span->size || length == 0) return;
  length = std::min(length, span->size - offset);
  // The first write of a step opens it, stamping its start, whether a gesture is open and the
  // gesture's text at that moment.
  std::optional<Open>& open = open_[at(*area)];
  const Micros now = scheduler_.now();
  if (!open) {
    open = Open{};
    open->first = now;
    open->gesture = gestureDepth_ > 0;
    open->text = gestureText_;
  }
  open->last = now;
  // Once any write of the step was answered, the whole step counts as answered.
  open->answered = open->answered || answered;
  const ByteRange range{ref, offset, length};
  // single holds the one range the step has touched; a second, different range sets several for
  // good, and such a step can never merge into the previous one.
  if (!open->several) {
    if (!open->single) {
      open->single = range;
    } else if (!(*open->single == range)) {
      open->several = true;
      open->single.reset();
    }
  }
  capture(*open, ref, offset, length);
  // Without a gesture, what one event of the window changed is one step.
  if (gestureDepth_ == 0 && !closeTimer_) {
    closeTimer_ = scheduler_.after(Micros{0}, [this] {
      closeTimer_.reset();
      commit();
    });
  }
}

// Keeps the old values of bytes the open step has not touched yet.
void EditHistory::capture(Open& open, const BlockRef& ref, std::size_t offset, std::size_t length) {
  const std::size_t end = offset + length;
  std::vector<std::size_t> hits;
  for (std::size_t i = 0; i < open.runs.size(); ++i) {
    const EditRun& r = open.runs[i];
    // Example: a run at 10 of 4 bytes covers 10..14; a write at 14 of 2 bytes touches it (14 <=
    // 14) and the run grows to 10..16.
    if (r.ref == ref && r.offset <= end && offset <= r.offset + r.before.size()) hits.push_back(i);
  }
  const Images& images = session_.images;
  if (hits.empty()) {
    open.runs.push_back(
        {ref, static_cast<std::uint16_t>(offset), readBlock(images, ref, offset, length), {}});
    return;
  }
  if (hits.size() == 1) {
    EditRun& r = open.runs[hits.front()];
    const std::size_t rEnd = r.offset + r.before.size();
    if (offset >= r.offset && end <= rEnd) return;  // known already
    if (offset >= r.offset) {                       // grows at its end (a run of writes)
      const auto more = readBlock(images, ref, rEnd, end - rEnd);
      r.before.insert(r.before.end(), more.begin(), more.end());
      return;
    }
    if (end <= rEnd) {  // grows at its start
      const auto more = readBlock(images, ref, offset, r.offset - offset);
      r.before.insert(r.before.begin(), more.begin(), more.end());
      r.offset = static_cast<std::uint16_t>(offset);
      return;
    }
  }
  // Joins every run it meets; where they were, their own old values stand.
  std::size_t lo = offset;
  std::size_t hi = end;
  for (std::size_t h : hits) {
    lo = std::min<std::size_t>(lo, open.runs[h].offset);
    hi = std::max(hi, open.runs[h].offset + open.runs[h].before.size());
  }
  // The joined run reads the images for the whole span, then the old runs' saved bytes overwrite
  // their parts. Example: runs 10..12 and 15..17, write 11..16: joined 10..17, with 10..12 and
  // 15..17 keeping their first saved values.
  EditRun joined{ref, static_cast<std::uint16_t>(lo), readBlock(images, ref, lo, hi - lo), {}};
  for (std::size_t h : hits) {
    const EditRun& r = open.runs[h];
    std::copy(r.before.begin(), r.before.end(),
              joined.before.begin() + static_cast<std::ptrdiff_t>(r.offset - lo));
  }
  // Erasing from the back keeps the remaining, ascending indices valid.
  for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
    open.runs.erase(open.runs.begin() + static_cast<std::ptrdiff_t>(*it));
  }
  open.runs.push_back(std::move(joined));
}

// Narrows each run to the fields whose bytes differ. A run that is exactly one differing field is
// kept as it is; otherwise each differing field becomes a run of its whole field. Runs with no
// change vanish, so the result can be empty.
std::vector<EditRun> EditHistory::changedFields(std::vector<EditRun> runs) const {
  std::vector<EditRun> out;
  for (EditRun& r : runs) {
    const auto ranges = differingFields(r.ref, r.offset, r.before, r.after);
    if (ranges.size() == 1 && ranges.front().offset == r.offset &&
        ranges.front().length == r.before.size()) {
      out.push_back(std::move(r));
      continue;
    }
    for (const ByteRange& range : ranges) {
      // Bytes of a field beyond the run did not change: the image holds them.
      EditRun field{r.ref,
                    static_cast<std::uint16_t>(range.offset),
                    readBlock(session_.images, r.ref, range.offset, range.length),
                    {}};
      field.after = field.before;
      const std::size_t from = std::max<std::size_t>(range.offset, r.offset);
      const std::size_t to = std::min(range.offset + range.length, r.offset + r.before.size());
      for (std::size_t i = from; i < to; ++i) {
        field.before[i - range.offset] = r.before[i - r.offset];
        field.after[i - range.offset] = r.after[i - r.offset];
      }
      out.push_back(std::move(field));
    }
  }
  return out;
}

// Labels a step as "field old → new", naming a type field if one changed (an effect block's offset
// 0, a patch common's offset 13) and otherwise the first changed field, with "(+n more)" for the
// others: three changed fields give "(+2 more)".
std::string EditHistory::describe(const std::vector<EditRun>& runs) const {
  struct Pick {
    const EditRun* run;
    ParamField field;
  };
  std::optional<Pick> first;
  std::optional<Pick> type;
  std::size_t count = 0;
  for (const EditRun& r : runs) {
    for (const ParamField& f : fieldsIn(r.ref, r.offset, r.before.size())) {
      // Clips the field to the run; a field starting before the run gives from 0.
      const std::size_t from = std::max<std::size_t>(f.offset, r.offset) - r.offset;
      const std::size_t to = std::min(f.offset + f.size, r.offset + r.before.size()) - r.offset;
      if (std::equal(r.before.begin() + static_cast<std::ptrdiff_t>(from),
                     r.before.begin() + static_cast<std::ptrdiff_t>(to),
                     r.after.begin() + static_cast<std::ptrdiff_t>(from))) {
        continue;
      }
      ++count;
      if (!first) first = Pick{&r, f};
      // A type chosen names the step: its defaults come with it.
      const bool effect = r.ref.block == BlockId::kMfx || r.ref.block == BlockId::kChorus ||
                          r.ref.block == BlockId::kReverb;
      const bool patchType =
          r.ref.block == BlockId::kCommon && r.ref.kind == ItemKind::kPatch && f.offset == 13;
      if (!type && ((effect && f.offset == 0) || patchType)) type = Pick{&r, f};
    }
  }
  // No field differs: the first run's block label, or empty for no runs.
  if (!first) return runs.empty() ? std::string() : blockLabel(runs.front().ref);
  const Pick& p = type ? *type : *first;
  const auto span = locate(p.run->ref);
  if (!span) return {};
  // Field values are read from a whole block: the current images with the run's bytes laid over
  // them.
  auto version = [&](const std::vector<Byte>& bytes) {
    auto block = readBlock(session_.images, p.run->ref, 0, span->size);
    std::copy(bytes.begin(), bytes.end(), block.begin() + p.run->offset);
    return block;
  };
  const auto before = version(p.run->before);
  const auto after = version(p.run->after);
  const MfxCatalogue& catalogue = door_.effects().catalogue();
  std::string text = fieldName(p.run->ref, p.field, after, catalogue) + " " +
                     fieldValue(p.run->ref, p.field, before, catalogue) + " \u2192 " +
                     fieldValue(p.run->ref, p.field, after, catalogue);
  if (count > 1) text += " (+" + std::to_string(count - 1) + " more)";
  return text;
}

// Reads the new values now, then either merges into the top step or pushes a new one.
void EditHistory::close(EditArea area) {
  std::optional<Open>& slot = open_[at(area)];
  if (!slot) return;
  Open open = std::move(*slot);
  slot.reset();
  for (EditRun& r : open.runs) {
    r.after = readBlock(session_.images, r.ref, r.offset, r.before.size());
  }
  Track& t = track(area);
  // Only an ungestured step over one range, with one run and no answer, may merge: repeated events
  // on one control within kJoinWindow of the top step's last write make one step.
  const bool joinable =
      !open.gesture && !open.several && open.single && !open.answered && open.runs.size() == 1;
  if (joinable && t.position == t.steps.size() && !t.steps.empty()) {
    EditStep& top = t.steps.back();
    if (top.single && *top.single == *open.single && open.first - top.last <= kJoinWindow) {
      // One step over the parameter: the values before the top step, those of now after it.
      EditRun joined = std::move(open.runs.front());
      for (const EditRun& r : top.runs) {
        if (!(r.ref == joined.ref)) continue;
        const std::size_t from = std::max(r.offset, joined.offset);
        const std::size_t to =
            std::min(r.offset + r.before.size(), joined.offset + joined.before.size());
        for (std::size_t i = from; i < to; ++i) {
          joined.before[i - joined.offset] = r.before[i - r.offset];
        }
      }
      // The top step's size is taken out before its runs change and added back after.
      t.bytes -= bytesOf(top);
      top.runs = changedFields({std::move(joined)});
      top.last = open.last;
      // If the merged values equal those before the top step, the step is removed and the position
      // moves down with it.
      if (top.runs.empty()) {
        t.steps.pop_back();  // dragged back to where it started
        --t.position;
      } else {
        top.text = describe(top.runs);
        t.bytes += bytesOf(top);
      }
      notify(area);
      return;
    }
  }
  EditStep s;
  // Runs of an answered step are kept as captured, not narrowed to changed fields.
  s.runs = open.answered ? std::move(open.runs) : changedFields(std::move(open.runs));
  if (s.runs.empty()) return;  // nothing changed
  // Only a mergeable step keeps its range, so only it can take in the next one.
  if (joinable) s.single = open.single;
  s.last = open.last;
  s.answered = open.answered;
  s.text = open.text.empty() ? describe(s.runs) : open.text;
  // A new step discards every step above the position, which is to say the redo steps.
  while (t.steps.size() > t.position) {
    t.bytes -= bytesOf(t.steps.back());
    t.steps.pop_back();
  }
  t.bytes += bytesOf(s);
  t.steps.push_back(std::move(s));
  ++t.position;
  trim(t);
  // The budget may drop steps from any area, so then every area's counts are sent.
  if (keepWithinBudget()) {
    for (std::size_t a = 0; a < kEditAreas; ++a) notify(static_cast<EditArea>(a));
  } else {
    notify(area);
  }
}

void EditHistory::endGestures() {
  // Undo, redo and a choice end any gesture left open (a window that lost its mouse release),
  // so steps never stay open for good.
  gestureDepth_ = 0;
  gestureText_.clear();
  commit();
}

// Cancelling the timer first keeps it from closing steps a second time.
void EditHistory::commit() {
  if (closeTimer_) {
    scheduler_.cancel(*closeTimer_);
    closeTimer_.reset();
  }
  for (std::size_t a = 0; a < kEditAreas; ++a) close(static_cast<EditArea>(a));
}

// Nested gestures make one step. The outermost text wins unless it is empty, in which case the
// first non-empty inner text is used: begin("") then begin("X") gives "X".
void EditHistory::beginGesture(std::string text) {
  if (gestureDepth_++ == 0) {
    commit();  // what came before is a step of its own
    gestureText_ = std::move(text);
  } else if (gestureText_.empty()) {
    gestureText_ = std::move(text);
  }
}

// An unmatched end is ignored; only the outermost end closes the step.
void EditHistory::endGesture() {
  if (gestureDepth_ == 0) return;
  if (--gestureDepth_ > 0) return;
  commit();
  gestureText_.clear();
}

// ---------------------------------------------------------------------------------------------
// Undo and redo.

void EditHistory::restore(EditStep& step, bool before, std::vector<ByteRange>* unsent) {
  std::vector<ByteRun> runs;
  std::vector<ByteRange> ranges;
  runs.reserve(step.runs.size());
  ranges.reserve(step.runs.size());
  for (const EditRun& r : step.runs) {
    runs.push_back({r.ref, r.offset, before ? r.before : r.after});
    ranges.push_back({r.ref, r.offset, r.before.size()});
  }
  showRuns(door_, runs);
  if (unsent != nullptr) {
    unsent->insert(unsent->end(), ranges.begin(), ranges.end());
  } else {
    sendRanges(door_, std::move(ranges));
  }
}

bool EditHistory::refusedBecauseLocked(EditArea area) {
  const std::string* why = lockedBecause(area);
  if (why == nullptr) return false;
  status(*why);
  return true;
}

// endGestures() runs first, so an open step is closed and can be undone itself.
bool EditHistory::undo(EditArea area) {
  endGestures();
  if (refusedBecauseLocked(area)) return false;
  Track& t = track(area);
  if (t.position == 0) {
    status("Nothing to undo");
    return false;
  }
  EditStep& s = t.steps[t.position - 1];
  // What stands now comes back with Redo, a value received since the step included.
  for (EditRun& r : s.runs) r.after = readBlock(session_.images, r.ref, r.offset, r.before.size());
  restore(s, true, nullptr);
  --t.position;
  status("Undo: " + s.text);
  notify(area);
  return true;
}

bool EditHistory::redo(EditArea area) {
  endGestures();
  if (refusedBecauseLocked(area)) return false;
  Track& t = track(area);
  if (t.position == t.steps.size()) {
    status("Nothing to redo");
    return false;
  }
  EditStep& s = t.steps[t.position];
  // Refreshing before keeps the present values for a later undo.
  for (EditRun& r : s.runs) r.before = readBlock(session_.images, r.ref, r.offset, r.after.size());
  restore(s, false, nullptr);
  ++t.position;
  status("Redo: " + s.text);
  notify(area);
  return true;
}

// The target is clamped to the step count: with 5 steps at position 3, jumpTo(9) redoes two steps
// to 5. False when already there or locked.
bool EditHistory::jumpTo(EditArea area, std::size_t position) {
  endGestures();
  if (refusedBecauseLocked(area)) return false;
  Track& t = track(area);
  position = std::min(position, t.steps.size());
  if (position == t.position) return false;
  // The windows follow every step; the module gets each byte once, as it ends up.
  std::vector<ByteRange> unsent;
  while (t.position > position) {
    EditStep& s = t.steps[t.position - 1];
    for (EditRun& r : s.runs) {
      r.after = readBlock(session_.images, r.ref, r.offset, r.before.size());
    }
    restore(s, true, &unsent);
    --t.position;
  }
  while (t.position < position) {
    EditStep& s = t.steps[t.position];
    for (EditRun& r : s.runs) {
      r.before = readBlock(session_.images, r.ref, r.offset, r.after.size());
    }
    restore(s, false, &unsent);
    ++t.position;
  }
  sendRanges(door_, std::move(unsent));
  status(position == 0 ? std::string("History: before the first step")
                       : "History: after " + t.steps[position - 1].text);
  notify(area);
  return true;
}

// Empty when there is nothing to undo; redoText likewise when there is nothing to redo.
std::string EditHistory::undoText(EditArea area) const {
  const Track& t = track(area);
  return t.position > 0 ? t.steps[t.position - 1].text : std::string();
}

std::string EditHistory::redoText(EditArea area) const {
  const Track& t = track(area);
  return t.position < t.steps.size() ? t.steps[t.position].text : std::string();
}

// ---------------------------------------------------------------------------------------------
// Items chosen, the bound, the lock.

void EditHistory::chose(EditArea area, ItemChoice choice) {
  endGestures();
  Track& t = track(area);
  std::deque<Track>& kept = kept_[at(area)];
  if (t.choice.known() && !t.steps.empty()) {
    std::erase_if(kept, [&](const Track& k) { return k.choice == t.choice; });
    kept.push_back(std::move(t));
    while (kept.size() > kKeptItems) kept.pop_front();
  }
  Track next;
  next.choice = choice;
  const auto it =
      std::find_if(kept.begin(), kept.end(), [&](const Track& k) { return k.choice == choice; });
  if (choice.known() && it != kept.end()) {
    next = std::move(*it);
    kept.erase(it);
    next.position = 0;  // the module plays the item as stored: every step can be redone
  }
  t = std::move(next);
  notify(area);
}

// An estimate from sizes, used for the budget; memoryBytes() counts capacities instead.
std::size_t EditHistory::bytesOf(const EditStep& step) {
  std::size_t n = sizeof(EditStep) + step.text.size() + step.runs.size() * sizeof(EditRun);
  for (const EditRun& r : step.runs) n += r.before.size() + r.after.size();
  return n;
}

// Drops the oldest steps down to the limit, moving the position with them: limit 3, 5 steps at
// position 5 give 3 steps at position 3; at position 1 the position stays 0.
void EditHistory::trim(Track& t) const {
  while (t.steps.size() > limit_) {
    t.bytes -= bytesOf(t.steps.front());
    t.steps.pop_front();
    if (t.position > 0) --t.position;
  }
}

// Drops kept histories first, from the first area that has one, then the oldest step of the
// largest current track. It stops when that track has one step left, even while still over the
// budget. True when anything was dropped.
bool EditHistory::keepWithinBudget() {
  auto total = [&] {
    std::size_t n = 0;
    for (std::size_t a = 0; a < kEditAreas; ++a) {
      n += tracks_[a].bytes;
      for (const Track& k : kept_[a]) n += k.bytes;
    }
    return n;
  };
  bool dropped = false;
  while (total() > budget_) {
    dropped = true;
    // The history of an item chosen longest ago, in any area.
    const auto older = std::find_if(kept_.begin(), kept_.end(),
                                    [](const std::deque<Track>& k) { return !k.empty(); });
    if (older != kept_.end()) {
      older->pop_front();
      continue;
    }
    // Else the oldest step of the largest history, never its last one.
    Track* largest = &tracks_.front();
    for (Track& t : tracks_) {
      if (t.bytes > largest->bytes) largest = &t;
    }
    if (largest->steps.size() <= 1) break;
    largest->bytes -= bytesOf(largest->steps.front());
    largest->steps.pop_front();
    if (largest->position > 0) --largest->position;
  }
  return dropped;
}

// Committing first means the open step counts against the new budget.
void EditHistory::setMemoryBudget(std::size_t bytes) {
  commit();
  budget_ = bytes;
  keepWithinBudget();
  for (std::size_t a = 0; a < kEditAreas; ++a) notify(static_cast<EditArea>(a));
}

// A limit of 0 becomes 1; kept histories are trimmed too.
void EditHistory::setLimit(std::size_t steps) {
  commit();
  limit_ = std::max<std::size_t>(steps, 1);
  for (std::size_t a = 0; a < kEditAreas; ++a) {
    trim(tracks_[a]);
    for (Track& k : kept_[a]) trim(k);
    notify(static_cast<EditArea>(a));
  }
}

// Counts capacities, so it is usually larger than the sum bytesOf() keeps.
std::size_t EditHistory::memoryBytes() const {
  auto ofTrack = [](const Track& t) {
    std::size_t n = sizeof(Track);
    for (const EditStep& s : t.steps) {
      n += sizeof(EditStep) + s.text.capacity() + s.runs.capacity() * sizeof(EditRun);
      for (const EditRun& r : s.runs) n += r.before.capacity() + r.after.capacity();
    }
    return n;
  };
  std::size_t n = sizeof(*this);
  for (std::size_t a = 0; a < kEditAreas; ++a) {
    n += ofTrack(tracks_[a]);
    for (const Track& k : kept_[a]) n += ofTrack(k);
  }
  return n;
}

// The open step is closed before the lock, so it is recorded as an edit made before it.
void EditHistory::lock(EditArea area, std::string reason) {
  commit();
  locked_[at(area)] = std::move(reason);
  notify(area);
}

void EditHistory::unlock(EditArea area) {
  locked_[at(area)].reset();
  notify(area);
}

const std::string* EditHistory::lockedBecause(EditArea area) const {
  const auto& reason = locked_[at(area)];
  return reason ? &*reason : nullptr;
}

// A locked area reports no undo or redo steps and no text. The position never exceeds the step
// count, so the redo count cannot wrap.
void EditHistory::notify(EditArea area) {
  const Track& t = track(area);
  const bool locked = lockedBecause(area) != nullptr;
  session_.views().windowAction(
      action::EditHistory{area, locked ? 0 : static_cast<int>(t.position),
                          locked ? 0 : static_cast<int>(t.steps.size() - t.position),
                          locked ? std::string() : undoText(area)});
}

void EditHistory::status(const std::string& text) {
  session_.views().statusText(StatusTarget::kStatus, text);
}

}  // namespace quillon
