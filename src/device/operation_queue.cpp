/*
 * Runs the operation window. SendDatas stores the mode and number, shows the window and arms a 10
 * ms timer. tick then looks the mode up in the receive table, then the write table, then the copy
 * and paste codes, and starts that operation. The exchange reports a receive's end through
 * operationEnded. The transmitter's write callbacks drive the progress bar and hide the window
 * when a write is done.
 */
#include "device/operation_queue.h"

#include <array>
#include <string_view>

namespace quillon {
namespace {

// The receiving modes: their TransferState and the first block asked.
struct ReceiveMode {
  std::string_view mode;
  TransferCode state;
  ItemKind kind;
  bool currentPart;  // the item of CurPart instead of the temporary one
  int code;
};
// Each row gives a mode code, the transfer state the exchange starts in and the first block asked.
// RAPR starts at the performance's part block (20h); all other rows start at the common block
// (00h).
constexpr std::array<ReceiveMode, 9> kReceiveModes{{
    {"RWPF", transfer::kItem, ItemKind::kPerformance, false, 0x00},
    {"RWPFCF", transfer::kPerformanceEffects, ItemKind::kPerformance, false, 0x00},
    {"RAPR", transfer::kItem, ItemKind::kPerformance, false, 0x20},
    {"RARM", transfer::kRhythmKeyNames, ItemKind::kRhythm, false, 0x00},
    {"RARMB", transfer::kRhythmToReverb, ItemKind::kRhythm, false, 0x00},
    {"RAPTCM", transfer::kPatchLabels, ItemKind::kPatch, false, 0x00},
    {"RAPTCMB", transfer::kPatchToReverb, ItemKind::kPatch, false, 0x00},
    {"RAPTCP", transfer::kItem, ItemKind::kPatch, true, 0x00},
    {"RARMC", transfer::kItem, ItemKind::kRhythm, true, 0x00},
}};

struct WriteMode {
  std::string_view mode;
  ItemKind userKind;
};
// Maps each write mode code to the user item kind the transmitter writes into. writePressed
// chooses among these same three codes.
constexpr std::array<WriteMode, 3> kWriteModes{{
    {"WR_PF_XV", ItemKind::kUserPerformance},
    {"WR_PT_XV", ItemKind::kUserPatch},
    {"WR_RM_XV", ItemKind::kUserRhythm},
}};

}  // namespace

OperationQueue::OperationQueue(Session& session, Scheduler& scheduler, Exchange& exchange,
                               Transmit& transmit)
    : session_(session), scheduler_(scheduler), exchange_(exchange), transmit_(transmit) {
  // Registers as the operation window's observer so the exchange can call operationEnded; the
  // destructor forgets it again.
  exchange_.observe(ExchangeRole::kOperationWindow, this);
  transmit_.writeProgress = [this](int value, int maximum) {
    window_.progressVisible = true;
    window_.progress = value;
    window_.progressMax = maximum;
    changed();
  };
  transmit_.writeDone = [this] {
    window_.progressVisible = false;
    hide();
  };
}

OperationQueue::~OperationQueue() {
  // A pending tick would run on a destroyed object, so it is cancelled first.
  if (timerOn_) scheduler_.cancel(timer_);
  exchange_.forget(ExchangeRole::kOperationWindow, this);
  // Both callbacks captured this, so they are cleared before the object goes away.
  transmit_.writeProgress = {};
  transmit_.writeDone = {};
}

void OperationQueue::operationEnded(const std::string& reason) {
  if (reason.empty()) {
    hide();
  } else {
    // The window stays and says what got no answer; its "x" closes it.
    window_.label = reason;
    changed();
  }
}

void OperationQueue::changed() {
  session_.views().windowAction(action::OperationWindow{});
}

void OperationQueue::hide() {
  window_.visible = false;
  window_.progressVisible = false;
  changed();
}

void OperationQueue::CloseP() {
  hide();
}

void OperationQueue::SendDatas(const std::string& mode, int number) {
  Modex_ = mode;
  PassX_ = number;
  window_.visible = true;
  changed();
  // A second SendDatas before the tick replaces the first: the earlier timer is cancelled, and
  // only the latest mode and number run.
  if (timerOn_) scheduler_.cancel(timer_);
  timerOn_ = true;
  timer_ = scheduler_.after(std::chrono::milliseconds(10), [this] { tick(); });
}

void OperationQueue::tick() {
  timerOn_ = false;
  window_.label = "Receiving...";
  changed();
  for (const ReceiveMode& m : kReceiveModes) {
    if (m.mode != Modex_) continue;
    // The performance is always index 0. A patch or rhythm set is the current part's item for
    // RAPTCP and RARMC, and the temporary one otherwise: RAPTCM with CurPart 3 still asks
    // kTemporaryIndex.
    const int index = m.kind == ItemKind::kPerformance ? 0
                      : m.currentPart                  ? session_.edit.CurPart
                                                       : kTemporaryIndex;
    // The exchange enters the mode's transfer state before the first block is asked.
    exchange_.startOperation(m.state);
    exchange_.askBlock(m.kind, index, m.code, 0);
    return;
  }
  for (const WriteMode& m : kWriteModes) {
    if (m.mode != Modex_) continue;
    window_.label = "Writing...";
    changed();
    transmit_.writeToUser(m.userKind, PassX_);
    return;
  }
  if (Modex_ == "C") {
    // A copy waits for the module's answer, whose last block hides the window.
    if (!copy || !copy(PassX_)) hide();
    return;
  }
  if (Modex_ == "P" || Modex_ == "PW") {
    window_.label = "Pasting...";
    changed();
    // Both pastes first set the exchange to no transfer.
    exchange_.startOperation(transfer::kNone);
    if (Modex_ == "P") {
      if (paste) paste(PassX_);
    } else {
      // PW pastes and writes the clipboard of the last copy kind (clips.copyKind, 1-6) to user
      // location PassX_.
      transmit_.pasteAndWrite(copyKindOf(session_.clips.copyKind), PassX_);
    }
    // Both pastes hide the window as soon as their call returns.
    hide();
  }
  // Any other mode does nothing; the window stays until its "x" is clicked.
}

bool writePressed(WriteWindow& window, int selected, OperationQueue& queue) {
  // Any out-of-range selection, -1 for none included, only makes the label bold.
  if (selected < 0 || selected >= static_cast<int>(window.locations.size())) {
    window.labelBold = true;
    return false;
  }
  // Any user kind other than patch or rhythm set writes as a performance.
  const char* mode = window.userKind == ItemKind::kUserPatch    ? "WR_PT_XV"
                     : window.userKind == ItemKind::kUserRhythm ? "WR_RM_XV"
                                                                : "WR_PF_XV";
  queue.SendDatas(mode, selected);
  return true;
}

}  // namespace quillon
