// The check of the edited item against the module: the item's blocks are read back from the
// module through the verified read (every block asked, with time-outs and retries) and
// compared with the editor's image parameter by parameter. The read-back is only compared:
// the image keeps the editor's values until the user chooses, per difference or for all,
// to send the editor's values to the module or to take the module's values into the editor.
// Window thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "device/exchange.h"
#include "device/transmit_plan.h"
#include "params/edit_history.h"
#include "params/field_text.h"

namespace quillon {

enum class CheckState : std::uint8_t { kIdle, kReading, kDone };

// One parameter in which the module differs from the editor.
struct CheckDifference {
  BlockRef ref;
  ParamField field;
  std::string name;    // "Tone 2 TVF Cutoff Freq"
  std::string editor;  // the editor's value text
  std::string module;  // the module's value text
};

class ModuleCheck : private ExchangeObserver {
 public:
  ModuleCheck(ParamEditor& door, Engine& engine);
  ~ModuleCheck();
  ModuleCheck(const ModuleCheck&) = delete;
  ModuleCheck& operator=(const ModuleCheck&) = delete;

  // Reads the item of an area (the temporary patch or rhythm set, or the performance with the
  // patch or rhythm set each part plays) back from the module. Refused, with a status text,
  // while another operation runs or for the system. The windows hear of its progress and end
  // through action::ModuleCheck.
  bool start(EditArea area);
  CheckState state() const { return state_; }
  EditArea area() const { return area_; }
  // The differences found, in the order of the item's blocks; emptied as they are mended.
  const std::vector<CheckDifference>& differences() const { return differences_; }
  // Blocks the module did not answer.
  const std::vector<BlockRef>& unanswered() const { return unanswered_; }

  // Sends the editor's values of the differences (their indices; all when empty) to the
  // module, paced, in as few data sets as cover them. Returns the differences mended.
  std::size_t sendEditorValues(std::span<const std::size_t> which = {});
  // Takes the module's values of the differences into the editor: written and shown with
  // Populating on, so nothing is sent and no undo step is made (the module holds them).
  std::size_t takeModuleValues(std::span<const std::size_t> which = {});

 private:
  struct ReadBack {
    BlockRef ref;
    std::vector<Byte> bytes;
    bool answered = false;
  };
  // A block read back while the check reads: kept for the comparison, the image untouched.
  bool comparedOnly(const Located& at, std::span<const Byte> data) override;
  void finish();
  std::vector<std::size_t> chosen(std::span<const std::size_t> which) const;
  void drop(const std::vector<std::size_t>& rows);
  void notify();
  void status(const std::string& text);

  ParamEditor& door_;
  Engine& engine_;
  CheckState state_ = CheckState::kIdle;
  EditArea area_ = EditArea::kPatch;
  std::vector<ReadBack> blocks_;
  std::vector<CheckDifference> differences_;
  std::vector<BlockRef> unanswered_;
  std::function<void()> verifierFinished_;
  std::optional<Scheduler::TimerId> finishTimer_;
};

}  // namespace quillon
