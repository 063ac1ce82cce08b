/*
 * Runs the bulk receive and transmit dialogs on top of the exchange and the transmitter.
 * BulkReceive opens a kBulk operation and asks for the first block of the first item; after that
 * it only reacts. The exchange reports each arrived item through bulkProgress and asks what to do
 * at a bank's end through bulkItemDone, where all user data moves on from performances to patches
 * to rhythm sets. BulkTransmit drives itself through scheduler callbacks, sending one user item
 * per step. Both set BulkDialogOpen, which routes the exchange's status lines to the dialog.
 */
#include "device/bulk.h"

namespace quillon {
namespace {

void showProgress(Session& session, int value, int maximum) {
  session.views().windowAction(action::BulkProgress{value, maximum});
}

}  // namespace

BulkReceive::BulkReceive(Session& session, Exchange& exchange)
    : session_(session), exchange_(exchange) {
  session_.BulkDialogOpen = true;
  // Registered under its role so the exchange tells it of progress, item ends and ended
  // operations; close removes it again.
  exchange_.observe(ExchangeRole::kBulkReceive, this);
}

void BulkReceive::operationEnded(const std::string& reason) {
  // An empty reason does not end the receive; only a non-empty reason while running does.
  if (state_.running && !reason.empty()) finish(reason);
}

BulkReceive::~BulkReceive() {
  close();
}

void BulkReceive::choose(BulkChoice choice) {
  state_.choose(choice);
}

void BulkReceive::start() {
  if (!state_.begin()) return;
  // Must come before the first ask: it drops any earlier operation's requests and sets
  // TransferState, which selects the exchange's policy.
  exchange_.startOperation(transfer::kBulk);
  switch (state_.choice) {
    case BulkChoice::kPerformanceBank:
    case BulkChoice::kAllUserData:
      state_.progressMax = 64;
      exchange_.askBlock(ItemKind::kUserPerformance, 0, 0x00, 0);
      break;
    case BulkChoice::kPatchBank:
      state_.progressMax = 128;
      exchange_.askBlock(ItemKind::kUserPatch, 0, 0x00, 0);
      break;
    case BulkChoice::kRhythmBank:
      state_.progressMax = 4;
      exchange_.askBlock(ItemKind::kUserRhythm, 0, 0x00, 0);
      break;
    case BulkChoice::kPerformanceData:
      // Progress for performance data counts parts, which the exchange reports as each part block
      // arrives.
      state_.progressMax = session_.partCount();
      exchange_.askBlock(ItemKind::kPerformance, 0, 0x00, 0);
      break;
    case BulkChoice::kNone:
      break;
  }
  showProgress(session_, 0, state_.progressMax);
}

void BulkReceive::bulkProgress(ItemKind, int index) {
  if (state_.running) setValue(index);
}

void BulkReceive::setValue(int value) {
  // Reaching the maximum ends the receive; bulkItemDone ends it by passing the maximum itself.
  if (value < state_.progressMax) {
    state_.progress = value;
    showProgress(session_, value, state_.progressMax);
  } else {
    finish("Received!");
  }
}

bool BulkReceive::bulkItemDone(ItemKind kind, int) {
  // Returning false lets the exchange end the operation itself.
  if (!state_.running) return false;
  if (state_.choice == BulkChoice::kAllUserData && kind == ItemKind::kUserPerformance) {
    // The next bank starts at its first item, and the bar's maximum changes to that bank's count.
    state_.progressMax = 128;
    exchange_.askBlock(ItemKind::kUserPatch, 0, 0x00, 0);
    return true;
  }
  if (state_.choice == BulkChoice::kAllUserData && kind == ItemKind::kUserPatch) {
    state_.progressMax = 4;
    exchange_.askBlock(ItemKind::kUserRhythm, 0, 0x00, 0);
    return true;
  }
  // The last item has arrived: the slider reaches its count, which ends the receive.
  setValue(state_.progressMax);
  return true;
}

void BulkReceive::finish(const std::string& text) {
  state_.status = text;
  // The dialog's line shows ReceiveStatus, which now says how the receive ended.
  session_.ReceiveStatus = text;
  session_.views().statusText(StatusTarget::kBulkDialog, text);
  session_.views().windowAction(action::BulkFinished{text});
  stop();
}

void BulkReceive::stop() {
  // Only an operation that this receive still owns is ended here.
  if (state_.running && session_.TransferState == transfer::kBulk) {
    // An answer already on its way is still stored; nothing more is asked, not even again.
    session_.TransferState = transfer::kNone;
    exchange_.stopWaiting();
  }
  state_.end();
}

void BulkReceive::close() {
  if (closed_) return;  // closing twice must not end an operation started since
  closed_ = true;
  session_.BulkDialogOpen = false;
  session_.TransferState = transfer::kNone;
  exchange_.forget(ExchangeRole::kBulkReceive, this);
}

BulkTransmit::BulkTransmit(Session& session, Exchange& exchange, Transmit& transmit)
    : session_(session), exchange_(exchange), transmit_(transmit) {
  session_.BulkDialogOpen = true;
}

BulkTransmit::~BulkTransmit() {
  close();
}

void BulkTransmit::choose(BulkChoice choice) {
  state_.choose(choice);
}

void BulkTransmit::changed() {
  showProgress(session_, state_.progress, state_.progressMax);
}

void BulkTransmit::start() {
  if (!state_.begin()) return;
  next_ = 0;
  // The maximum is the last index shown: 128 patches end at 127, 4 rhythm sets at 3, and all 196
  // user items (64 + 128 + 4) at 195.
  switch (state_.choice) {
    case BulkChoice::kPerformanceBank:
      state_.progressMax = 64;
      break;
    case BulkChoice::kPatchBank:
      state_.progressMax = 127;
      break;
    case BulkChoice::kRhythmBank:
      state_.progressMax = 3;
      break;
    case BulkChoice::kPerformanceData:
      state_.progressMax = 33;
      break;
    case BulkChoice::kAllUserData:
      state_.progressMax = 195;
      break;
    case BulkChoice::kNone:
      return;
  }
  changed();
  // The first item goes out from a scheduler callback, not from inside start.
  schedule(Micros{0});
}

void BulkTransmit::schedule(Micros delay) {
  // timerOn_ lets stop cancel a pending step; the callback clears it before stepping.
  timerOn_ = true;
  timer_ = exchange_.scheduler().after(delay, [this] {
    timerOn_ = false;
    step();
  });
}

void BulkTransmit::step() {
  if (!state_.running) return;
  // While messages still wait to leave, the step is retried every 10 ms; with no outputPending
  // set, items go out without waiting.
  if (outputPending && outputPending() > 0) {
    schedule(std::chrono::milliseconds(10));
    return;
  }
  // The job's items in order: (user kind, index).
  struct Item {
    ItemKind kind;
    int index;
  };
  std::optional<Item> item;
  const int i = next_;
  switch (state_.choice) {
    case BulkChoice::kPerformanceBank:
      if (i < 64) item = Item{ItemKind::kUserPerformance, i};
      break;
    case BulkChoice::kPatchBank:
      if (i < 128) item = Item{ItemKind::kUserPatch, i};
      break;
    case BulkChoice::kRhythmBank:
      if (i < 4) item = Item{ItemKind::kUserRhythm, i};
      break;
    // One index runs over all three banks: 64-191 are patches (i - 64) and 192-195 are rhythm sets
    // (i - 192).
    case BulkChoice::kAllUserData:
      if (i < 64) {
        item = Item{ItemKind::kUserPerformance, i};
      } else if (i < 192) {
        item = Item{ItemKind::kUserPatch, i - 64};
      } else if (i < 196) {
        item = Item{ItemKind::kUserRhythm, i - 192};
      }
      break;
    case BulkChoice::kPerformanceData:
      if (i == 0) {
        // The whole job is one call whose callback reports progress. next_ then becomes 1, so the
        // next step finds no item and finishes.
        transmit_.sendAllPerformanceData([this](int value, int maximum) {
          state_.progress = value;
          state_.progressMax = maximum;
          changed();
        });
        ++next_;
        schedule(Micros{0});
        return;
      }
      break;
    case BulkChoice::kNone:
      break;
  }
  // Past the job's last item, the dialog is told it finished, and then the job state ends.
  if (!item) {
    state_.status = "Transmitted!";
    session_.views().statusText(StatusTarget::kBulkDialog, state_.status);
    session_.views().windowAction(action::BulkFinished{state_.status});
    stop();
    return;
  }
  transmit_.writeUserItem(item->kind, item->index,
                          readItem(session_.images, item->kind, item->index), false);
  exchange_.showStatus(session_.ReceiveStatus);
  // All user data shows the running count across banks; a single bank shows the item's index.
  state_.progress = state_.choice == BulkChoice::kAllUserData ? i : item->index;
  changed();
  ++next_;
  schedule(Micros{0});
}

void BulkTransmit::stop() {
  state_.end();
  // Cancelling keeps a queued step from running; step also returns at once when the job is not
  // running.
  if (timerOn_) {
    exchange_.scheduler().cancel(timer_);
    timerOn_ = false;
  }
}

void BulkTransmit::close() {
  stop();
  session_.BulkDialogOpen = false;
}

}  // namespace quillon
