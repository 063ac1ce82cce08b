// The bulk receive and transmit dialogs' logic: whole user banks, all user data, or all
// performance data, with progress and a STOP that takes effect at the next item.
#pragma once

#include <functional>
#include <string>

#include "device/exchange.h"
#include "device/transmit.h"

namespace quillon {

// The five choices of both dialogs.
enum class BulkChoice {
  kNone = 0,
  kPerformanceBank = 1,  // "Performance User Bank"
  kPatchBank = 2,        // "Patch User Bank"
  kRhythmBank = 3,       // "Rhythm User Bank"
  kPerformanceData = 4,  // "All Performance Buffer Data"
  kAllUserData = 5,      // "All User Data"
};

struct BulkDialogState {
  BulkChoice choice = BulkChoice::kNone;
  int progress = 0;
  int progressMax = 0;
  std::string status;
  std::string secondButton = "CANCEL";  // "CANCEL", "STOP" while running, "EXIT" after
  bool startEnabled = false;
  bool running = false;

  // The boxes act as one choice; a choice enables "START".
  void choose(BulkChoice c) {
    choice = c;
    startEnabled = c != BulkChoice::kNone;
  }
  // "START": false when nothing is chosen or a job runs.
  bool begin() {
    if (!startEnabled || running) return false;
    running = true;
    secondButton = "STOP";
    status.clear();
    progress = 0;
    return true;
  }
  // "STOP", or the job's end: the bar goes to 0, the boxes are cleared, "START" disabled.
  void end() {
    running = false;
    progress = 0;
    secondButton = "EXIT";
    choice = BulkChoice::kNone;
    startEnabled = false;
  }
};

// Com_Rec: fetches user banks or all performance data as chains in state 3.
class BulkReceive : private ExchangeObserver {
 public:
  BulkReceive(Session& session, Exchange& exchange);
  ~BulkReceive() override;
  BulkReceive(const BulkReceive&) = delete;
  BulkReceive& operator=(const BulkReceive&) = delete;

  void choose(BulkChoice choice);
  void start();
  void stop();
  // The dialog is closed ("CANCEL" or "EXIT").
  void close();
  const BulkDialogState& state() const { return state_; }

 private:
  void bulkProgress(ItemKind kind, int index) override;
  bool bulkItemDone(ItemKind kind, int index) override;
  // An operation that ends with a reason (no answer) ends the receive with it.
  void operationEnded(const std::string& reason) override;
  void setValue(int value);
  void finish(const std::string& text);
  Session& session_;
  Exchange& exchange_;
  BulkDialogState state_;
  bool closed_ = false;
};

// Com_Trn: sends user banks or all performance data. One item goes out per turn of the
// owner's loop, and only when the output has sent the previous one, so STOP takes effect at
// the next item.
class BulkTransmit {
 public:
  BulkTransmit(Session& session, Exchange& exchange, Transmit& transmit);
  ~BulkTransmit();
  BulkTransmit(const BulkTransmit&) = delete;
  BulkTransmit& operator=(const BulkTransmit&) = delete;

  void choose(BulkChoice choice);
  void start();
  void stop();
  void close();
  const BulkDialogState& state() const { return state_; }
  // How many messages still wait to leave; the next item goes when none does.
  std::function<std::size_t()> outputPending;

 private:
  void step();
  void schedule(Micros delay);
  void changed();
  Session& session_;
  Exchange& exchange_;
  Transmit& transmit_;
  BulkDialogState state_;
  int next_ = 0;  // the next of the job's items
  bool timerOn_ = false;
  Scheduler::TimerId timer_ = 0;
};

}  // namespace quillon
