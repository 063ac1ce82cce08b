// A/B compare. The first press of Compare after an item was chosen marks A: the item as it
// stands then. Edits after it make B. A later press makes the module play A and the windows
// show it; the press after that returns to B. Each switch sends only the parameters in which
// A and B differ, paced. While A plays, edits of the item and undo are refused with a status
// text, so nothing the user makes is lost or made on the wrong side. Choosing another item
// forgets A. Window thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "params/edit_history.h"

namespace quillon {

enum class CompareState : std::uint8_t {
  kOff,       // no A yet
  kMarked,    // A kept; the module plays the edits (B)
  kPlayingA,  // the module plays A
};

class AbCompare {
 public:
  AbCompare(ParamEditor& door, EditHistory& history);
  AbCompare(const AbCompare&) = delete;
  AbCompare& operator=(const AbCompare&) = delete;

  // The Compare command for an area (a patch, rhythm set or performance). Says what it did in
  // the status bar and tells the windows (action::Compare).
  void press(EditArea area);
  CompareState state(EditArea area) const { return sides_[at(area)].state; }
  // Another item was chosen: A is forgotten and edits are free again.
  void reset(EditArea area);
  // Bytes the snapshots hold.
  std::size_t memoryBytes() const;

  static constexpr std::string_view kLockedText =
      "Comparing: the module plays A. Press Compare to return to your edits first.";

 private:
  struct Snapshot {
    std::vector<ItemKind> kinds;
    std::vector<int> indices;
    std::vector<std::vector<Byte>> items;
  };
  struct Side {
    CompareState state = CompareState::kOff;
    Snapshot a;
    Snapshot b;
  };
  static std::size_t at(EditArea area) { return static_cast<std::size_t>(area); }
  Snapshot take(EditArea area) const;
  // The fields in which two snapshots differ, block by block.
  std::vector<ByteRange> differences(const Snapshot& x, const Snapshot& y) const;
  // Writes the fields from a snapshot, shows and sends them.
  void put(const Snapshot& from, const std::vector<ByteRange>& fields);
  void notify(EditArea area);
  void status(std::string_view text);

  ParamEditor& door_;
  EditHistory& history_;
  std::array<Side, kEditAreas> sides_{};
};

}  // namespace quillon
