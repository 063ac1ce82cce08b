// The edit history. Every change a user makes through the door is a step on the history of
// the item it changed: the temporary patch, the temporary rhythm set, the performance (with
// its parts' patches and rhythm sets) or the system. A step keeps the bytes it changed as they
// were before and after it, whole parameters only. Undo writes the old bytes back, shows them
// in every window and sends them to the module in as few data sets as cover them, paced like
// any edit; redo does the same with the new bytes. What the module sends is no step, and undo
// puts back only the bytes of the user's own step, so a value received between two steps
// stays.
//
// What is one step: the changes between beginGesture and endGesture (a slider pressed and
// released, a paste, a type choice with its defaults); without a gesture, what one event of
// the window changed (a step closes at the next turn of the scheduler), and a run of such
// changes of the same parameter less than a second apart joins into one, so a dragged slider
// is one step either way. A change that puts back what was there before is no step.
//
// Each item chosen keeps its own history: choosing another patch puts the current history
// aside and starts a fresh one, and choosing the patch again brings its history back, with
// every step ready to be redone (the module plays the patch as stored). Window thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "device/session.h"
#include "midi/scheduler.h"
#include "params/byte_runs.h"

namespace quillon {

class Engine;
class ParamEditor;

enum class EditArea : std::uint8_t { kPatch, kRhythm, kPerformance, kSystem };
inline constexpr std::size_t kEditAreas = 4;
// The area a block belongs to: the temporary patch or rhythm set, the performance with its
// parts' patches and rhythm sets, the system. Nothing for user memory, which no edit reaches.
std::optional<EditArea> editAreaOf(const BlockRef& ref);
// The area the editor works on in an edit mode.
EditArea editAreaOf(Mode mode);
// "Patch", "Rhythm Set", "Performance", "System".
std::string_view areaName(EditArea area);

// How an item was chosen: its bank select MSB, LSB and program number.
struct ItemChoice {
  int msb = -1;
  int lsb = -1;
  int program = -1;
  bool known() const { return msb >= 0; }
  friend bool operator==(const ItemChoice&, const ItemChoice&) = default;
};

// A stretch of one block, before and after a step.
struct EditRun {
  BlockRef ref;
  std::uint16_t offset = 0;
  std::vector<Byte> before;
  std::vector<Byte> after;
};

struct EditStep {
  std::vector<EditRun> runs;
  std::string text;  // "Tone 2 TVF Cutoff Freq 64 → 80"
  // Joining: a step made without a gesture that changed one parameter, and when.
  std::optional<ByteRange> single;
  Micros last{0};
  // Part of it is filled in by the module's answer (a chorus or reverb type's values): its
  // bytes after it are read when it is undone.
  bool answered = false;
};

class EditHistory final : public EditRecorder {
 public:
  static constexpr std::size_t kDefaultLimit = 1000;
  // Histories kept per area for items chosen earlier.
  static constexpr std::size_t kKeptItems = 8;
  // Changes of one parameter this close together join into one step.
  static constexpr Micros kJoinWindow = std::chrono::milliseconds(1000);

  // Records the edits of the door's session until destroyed.
  EditHistory(ParamEditor& door, Engine& engine);
  ~EditHistory() override;
  EditHistory(const EditHistory&) = delete;
  EditHistory& operator=(const EditHistory&) = delete;

  // ---- Gestures: everything changed in between is one step. They nest; the outermost ends
  // the step. `text` names the step instead of its first parameter ("Paste Tone 2").
  void beginGesture(std::string text = {});
  void endGesture();
  class Gesture {
   public:
    explicit Gesture(EditHistory& h, std::string text = {}) : h_(h) {
      h_.beginGesture(std::move(text));
    }
    ~Gesture() { h_.endGesture(); }
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;

   private:
    EditHistory& h_;
  };

  // ---- The list a view shows, oldest step first. position() steps are done: Undo takes back
  // step position() - 1, Redo makes step position() again.
  std::size_t steps(EditArea area) const { return track(area).steps.size(); }
  std::size_t position(EditArea area) const { return track(area).position; }
  const EditStep& step(EditArea area, std::size_t i) const { return track(area).steps.at(i); }
  bool canUndo(EditArea area) const { return position(area) > 0; }
  bool canRedo(EditArea area) const { return position(area) < steps(area); }
  // What Undo and Redo would do ("" when nothing).
  std::string undoText(EditArea area) const;
  std::string redoText(EditArea area) const;

  // ---- Undo, redo, and a jump to a place in the list (position 0: before the first step; a
  // click on step i of the list: i + 1). Each says what it did in the status bar; false when
  // there was nothing to do or the area is locked.
  bool undo(EditArea area);
  bool redo(EditArea area);
  bool jumpTo(EditArea area, std::size_t position);

  // Closes the steps still open, a gesture's too. Undo, redo, a jump and a choice also end the
  // gestures still open.
  void commit();
  // Another item was chosen for the area: its history is put aside (when the choice is known)
  // and the chosen item's own comes back with every step ready to be redone, or a fresh one.
  void chose(EditArea area, ItemChoice choice);
  ItemChoice choice(EditArea area) const { return track(area).choice; }

  // The bound: steps kept per item (1 at least); the oldest go first. The histories together
  // also keep within a memory budget: past it, the histories of items chosen earlier go
  // first, then the oldest steps of the largest history (whose last step always stays).
  void setLimit(std::size_t steps);
  std::size_t limit() const { return limit_; }
  static constexpr std::size_t kDefaultBudget = std::size_t{32} << 20;
  void setMemoryBudget(std::size_t bytes);
  // Bytes the histories hold, kept items included.
  std::size_t memoryBytes() const;

  // While an area is locked (the module plays A of a compare), its edits are refused and
  // undo, redo and jumps say `reason`.
  void lock(EditArea area, std::string reason);
  void unlock(EditArea area);
  const std::string* lockedBecause(EditArea area) const;

  // From the session: an edit is about to change these bytes.
  void editing(const BlockRef& ref, std::size_t offset, std::size_t length, bool answered) override;

 private:
  struct Track {
    ItemChoice choice;
    std::deque<EditStep> steps;
    std::size_t position = 0;
    std::size_t bytes = 0;  // the steps' bytes, as the budget counts them
  };
  struct Open {
    std::vector<EditRun> runs;  // `before` only, until the step closes
    std::string text;
    bool gesture = false;
    bool several = false;  // more than one parameter written
    std::optional<ByteRange> single;
    bool answered = false;
    Micros first{0};
    Micros last{0};
  };
  static std::size_t at(EditArea area) { return static_cast<std::size_t>(area); }
  Track& track(EditArea area) { return tracks_[at(area)]; }
  const Track& track(EditArea area) const { return tracks_[at(area)]; }
  void capture(Open& open, const BlockRef& ref, std::size_t offset, std::size_t length);
  void close(EditArea area);
  void endGestures();
  // Whole parameters that changed, in runs.
  std::vector<EditRun> changedFields(std::vector<EditRun> runs) const;
  std::string describe(const std::vector<EditRun>& runs) const;
  // Writes one side of a step, shows it and (unless `send` is off) sends what it covers.
  void restore(EditStep& step, bool before, std::vector<ByteRange>* unsent);
  bool refusedBecauseLocked(EditArea area);
  void notify(EditArea area);
  void status(const std::string& text);
  void trim(Track& t) const;
  // Returns whether anything was dropped.
  bool keepWithinBudget();
  static std::size_t bytesOf(const EditStep& step);

  ParamEditor& door_;
  Session& session_;
  Scheduler& scheduler_;
  std::array<Track, kEditAreas> tracks_{};
  std::array<std::deque<Track>, kEditAreas> kept_{};
  std::array<std::optional<Open>, kEditAreas> open_{};
  std::array<std::optional<std::string>, kEditAreas> locked_{};
  std::size_t limit_ = kDefaultLimit;
  std::size_t budget_ = kDefaultBudget;
  int gestureDepth_ = 0;
  std::string gestureText_;
  std::optional<Scheduler::TimerId> closeTimer_;
};

}  // namespace quillon
