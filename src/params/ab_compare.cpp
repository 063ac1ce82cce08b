/*
 * Runs the Compare command's three-state cycle for each edit area, and switches the module between
 * a kept snapshot A and the user's edits B by sending only the fields in which they differ. take
 * copies the bytes of every item an area covers. differences turns two snapshots into field
 * ranges, block by block. put writes those ranges from one snapshot into the images and sends
 * them, through showRuns and sendRanges. Each area keeps its own Side in sides_, indexed by the
 * area's enum value. The edit history is locked while A plays and unlocked on the way back or on
 * reset.
 */
#include "params/ab_compare.h"

#include <algorithm>

#include "params/param_editor.h"

namespace quillon {

namespace {

// Where a block starts in its item's bytes.
std::optional<std::size_t> inItem(const BlockRef& ref) {
  return blockOffset(itemDef(ref.kind).layout, ref.block, ref.repeat);
}

}  // namespace

AbCompare::AbCompare(ParamEditor& door, EditHistory& history) : door_(door), history_(history) {}

// A patch or rhythm area takes only its temporary item. A performance takes the performance item
// and then the patch and rhythm of each part the session counts. The system area takes nothing,
// and press refuses it before calling here.
AbCompare::Snapshot AbCompare::take(EditArea area) const {
  Snapshot s;
  auto add = [&](ItemKind kind, int index) {
    s.kinds.push_back(kind);
    s.indices.push_back(index);
    // Each item is stored as its own byte vector, so later edits to the images leave the snapshot
    // as it was.
    s.items.push_back(readItem(door_.session().images, kind, index));
  };
  switch (area) {
    case EditArea::kPatch:
      add(ItemKind::kPatch, kTemporaryIndex);
      break;
    case EditArea::kRhythm:
      add(ItemKind::kRhythm, kTemporaryIndex);
      break;
    case EditArea::kPerformance:
      add(ItemKind::kPerformance, 0);
      for (int p = 0; p < door_.session().partCount(); ++p) {
        add(ItemKind::kPatch, p);
        add(ItemKind::kRhythm, p);
      }
      break;
    case EditArea::kSystem:
      break;
  }
  return s;
}

// Each item of x is matched to the item of y with the same kind and index by a linear search, not
// by position. An item missing from y, or one that is byte for byte equal, adds no ranges.
std::vector<ByteRange> AbCompare::differences(const Snapshot& x, const Snapshot& y) const {
  std::vector<ByteRange> out;
  for (std::size_t i = 0; i < x.items.size(); ++i) {
    std::size_t j = 0;
    while (j < y.items.size() && (y.kinds[j] != x.kinds[i] || y.indices[j] != x.indices[i])) ++j;
    if (j == y.items.size() || x.items[i] == y.items[j]) continue;
    for (const ItemBlock& b : itemBlocks(x.kinds[i], x.indices[i])) {
      // A block reaching past the end of either item's bytes is skipped instead of read out of
      // range.
      if (b.at + b.size > x.items[i].size() || b.at + b.size > y.items[j].size()) continue;
      // The spans start at the block's first byte and base is 0, so the offsets of the returned
      // ranges are block offsets.
      const auto fields = differingFields(b.ref, 0, std::span(x.items[i]).subspan(b.at, b.size),
                                          std::span(y.items[j]).subspan(b.at, b.size));
      out.insert(out.end(), fields.begin(), fields.end());
    }
  }
  return out;
}

// A field's bytes sit in the item at the block's start plus the field's offset. For example, a
// block at item offset 64 and a field at offset 3 with length 2 read item bytes 67 and 68. The
// runs point into from.items, which must stay alive until showRuns returns.
void AbCompare::put(const Snapshot& from, const std::vector<ByteRange>& fields) {
  std::vector<ByteRun> runs;
  runs.reserve(fields.size());
  for (const ByteRange& f : fields) {
    const auto block = inItem(f.ref);
    // A field whose block has no offset in the item gets no run, but it is still handed to
    // sendRanges below.
    for (std::size_t i = 0; block && i < from.items.size(); ++i) {
      if (from.kinds[i] != f.ref.kind || from.indices[i] != f.ref.index) continue;
      const std::size_t start = *block + f.offset;
      if (start + f.length <= from.items[i].size()) {
        runs.push_back({f.ref, f.offset, std::span(from.items[i]).subspan(start, f.length)});
      }
      // Only the first item with a matching kind and index is used, whether or not the field fits
      // in it.
      break;
    }
  }
  // The order matters: showRuns writes the snapshot's bytes into the images first, and sendRanges
  // then sends what the images hold.
  showRuns(door_, runs);
  sendRanges(door_, fields);
}

void AbCompare::press(EditArea area) {
  Side& side = sides_[at(area)];
  if (area == EditArea::kSystem) {
    status("Compare works on a patch, a rhythm set or a performance");
    return;
  }
  history_.commit();
  switch (side.state) {
    case CompareState::kOff:
      side.a = take(area);
      side.state = CompareState::kMarked;
      status("Compare: A is the sound as it stands now. Edit it, then press Compare to hear A");
      break;
    case CompareState::kMarked: {
      Snapshot b = take(area);
      const auto fields = differences(side.a, b);
      // With nothing changed, the state stays kMarked, and the return skips notify.
      if (fields.empty()) {
        status("Compare: nothing differs from A yet");
        return;
      }
      // B is kept so that the next press can restore the user's edits.
      side.b = std::move(b);
      put(side.a, fields);
      side.state = CompareState::kPlayingA;
      // The lock text is what refused edits and undo show while A plays.
      history_.lock(area, std::string(kLockedText));
      status("Comparing: the module plays A (" + std::to_string(fields.size()) +
             " differences). Press Compare to return to your edits");
      break;
    }
    case CompareState::kPlayingA: {
      // Only where A and B differ: what the module sent meanwhile elsewhere stays.
      put(side.b, differences(side.a, side.b));
      // B is dropped to free its memory. A stays, so the next press compares against the same A.
      side.b = {};
      side.state = CompareState::kMarked;
      history_.unlock(area);
      status("Compare: back to your edits (B)");
      break;
    }
  }
  notify(area);
}

// Only the state and the snapshots are cleared: nothing is sent to the module here. An area that
// was playing A is unlocked first.
void AbCompare::reset(EditArea area) {
  Side& side = sides_[at(area)];
  if (side.state == CompareState::kOff) return;
  if (side.state == CompareState::kPlayingA) history_.unlock(area);
  side = {};
  notify(area);
}

// Counts the capacity of each item's byte vector in both snapshots of every side, on top of the
// object's own size.
std::size_t AbCompare::memoryBytes() const {
  std::size_t n = sizeof(*this);
  for (const Side& s : sides_) {
    for (const auto& item : s.a.items) n += item.capacity();
    for (const auto& item : s.b.items) n += item.capacity();
  }
  return n;
}

void AbCompare::notify(EditArea area) {
  door_.session().views().windowAction(action::Compare{area, sides_[at(area)].state});
}

void AbCompare::status(std::string_view text) {
  door_.session().views().statusText(StatusTarget::kStatus, text);
}

}  // namespace quillon
