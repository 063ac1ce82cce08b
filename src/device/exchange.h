// The block handlers and transfer chains. The module answers each request with one block;
// a whole item or bank is fetched as a chain in which each arriving block's handler stores
// it, tells the windows, and asks for the next block as TransferState says. Every request a
// chain waits for has a time-out and is asked again a few times before the operation ends
// with a status text that names what got no answer.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "device/address.h"
#include "device/requests.h"
#include "device/session.h"
#include "device/transfer_policy.h"
#include "midi/scheduler.h"

namespace quillon {

class SystemData;

struct ExchangeSettings {
  Micros answerTimeout = std::chrono::milliseconds(1500);
  int retries = 2;
  // Requests a chain may have on their way at once. With more than one, the blocks the chain
  // will ask next are asked ahead, so the cable from the module never waits for a request.
  // A time-out halves the requests kept on their way; answers open the window again.
  int window = 1;
  // Every write to user memory is read back from the module and compared with what was sent.
  bool verifyWrites = false;
};

// A part plays a rhythm set (bank select MSB 86, 88, 90, 92, 120), a patch (87, 89, 91, 93,
// 121), or nothing of its own.
enum class PartSound { kNone, kPatch, kRhythm };
PartSound partSound(int bankSelectMsb);

// Where a data set came from: the module, or the editor's own sender looping it back.
enum class Source { kModule, kLoopBack };

// The status text of a received block ("Buffer Patch Tone: 2 Received", ...).
std::string receiveStatusText(const BlockRef& ref, std::span<const Byte> data);

// Who listens to the exchange. Each role has at most one observer at a time.
enum class ExchangeRole : std::uint8_t {
  kOperationWindow,  // the operation window RPQ
  kBulkReceive,      // the bulk receive dialog's job
  kUserWrite,        // the write of a refreshed item into user memory
  kVerify,           // the read-back of a verified write
  kModuleCheck,      // the check of the edited item against the module
  kCardNames,        // the expansion-card name scan
  kLibrarian,        // the librarian windows
  kParameters,       // the parameter catalogue, which redisplays what shows a block
};
inline constexpr std::size_t kExchangeRoles = 8;

// What the exchange tells the operations that follow a chain and the windows. Every method
// does nothing (or declines) unless overridden.
class ExchangeObserver {
 public:
  virtual ~ExchangeObserver() = default;

  // The operation ended: reason is empty for a normal end, else what went wrong.
  virtual void operationEnded(const std::string& /*reason*/) {}
  // A block of the temporary area or a part's item has been stored and announced to the
  // windows.
  virtual void blockArrived(const BlockRef& /*ref*/) {}
  // Progress of the bulk receive: a user common (item index) or a temporary part arrived.
  virtual void bulkProgress(ItemKind /*kind*/, int /*index*/) {}
  // The last item of a bank (or the last part's sound) of a bulk receive has ended; true when
  // the bulk job asked for more or ended the receive itself.
  virtual bool bulkItemDone(ItemKind /*kind*/, int /*index*/) { return false; }
  // The refreshed item is ready to be written to the user location; true when taken.
  virtual bool writeItem(ItemKind /*kind*/, int /*index*/) { return false; }
  // A whole patch (PatchClip.whole) or a rhythm tone (RhythmClip.rhythmTone) is ready for the
  // librarian.
  virtual void toLibrarian(Layout /*layout*/) {}
  // The name an expansion-card scan asked for; true when taken (the scan goes on by itself).
  virtual bool cardName(ItemKind /*kind*/, std::span<const Byte> /*name*/) { return false; }
  // A block read back for a verified write arrived.
  virtual void verifyAnswer(const BlockRef& /*ref*/, std::span<const Byte> /*data*/) {}
  // The block the verified write reads after `ref`, to ask ahead.
  virtual std::optional<Request> verifyNext(const BlockRef& /*ref*/) { return std::nullopt; }
  // A block read back: true when it is only compared and the image keeps what the editor
  // holds.
  virtual bool comparedOnly(const Located& /*at*/, std::span<const Byte> /*data*/) { return false; }
  // A request got no answer after its retries: true when the operation goes on without it.
  virtual bool gaveUp(const Address& /*address*/) { return false; }
};

class Exchange {
 public:
  Exchange(Session& session, Scheduler& scheduler, ExchangeSettings settings = {});
  ~Exchange();
  Exchange(const Exchange&) = delete;
  Exchange& operator=(const Exchange&) = delete;

  Session& session() { return session_; }
  Scheduler& scheduler() { return scheduler_; }
  void setSettings(const ExchangeSettings& s) { settings_ = s; }
  const ExchangeSettings& settings() const { return settings_; }
  void setSystemData(SystemData* system) { system_ = system; }

  // Starts an operation: sets TransferState and forgets what earlier chains waited for, so
  // their late answers are stored but lead nowhere.
  void startOperation(TransferCode state);
  // Ends the running operation: TransferState 0, nothing waited for, the operation window
  // hidden.
  void endOperation(const std::string& reason = {});
  // Shows a status text where the user looks: the open bulk dialog, else the status bar.
  void showStatus(const std::string& text);

  // Sends a request; while an operation runs, the chain waits for its answer. Returns whether
  // anything was sent.
  bool ask(const std::optional<Request>& request);
  // Asks once, outside any operation, with its own time-out and no retry: `done(true)` when
  // the module answers (the block is stored as any answer is), `done(false)` when it is
  // silent. Starting or ending an operation does not cancel it.
  void probe(const Request& request, Micros timeout, std::function<void(bool answered)> done);

  bool askBlock(ItemKind kind, int index, int code, int repeat) {
    return ask(blockRequest(kind, index, code, repeat));
  }

  // A block message from the module (or looped back), stored by the dispatcher's rule. Only
  // the module's data sets answer requests; a looped-back block is always stored.
  void onBlock(const Address& address, std::span<const Byte> data, Source source = Source::kModule);
  // A Roland data set that failed its checks: when it answers a waited-for request, that
  // request is asked again at once.
  void onDamagedAnswer(const Address& address);

  // Whether this module answers only requests for whole blocks. Learnt when a request for
  // part of a block gets no answer and the whole block does; kept while the program runs.
  bool wholeBlocksOnly() const { return wholeBlocksOnly_; }
  void setWholeBlocksOnly(bool on) { wholeBlocksOnly_ = on; }

  // Stops waiting for every request (STOP): nothing is asked again.
  void stopWaiting() { forgetAll(); }

  // Set while a request is waited for.
  bool waiting() const { return !outstanding_.empty(); }
  // Whether a request for this address is waited for.
  bool waitsFor(const Address& address) const;

  // Observers, one per role: registering replaces the role's observer; forgetting clears it
  // only while it is still that observer. Every event goes to each registered observer; a
  // question is asked of them in role order and the first that takes it answers.
  void observe(ExchangeRole role, ExchangeObserver* observer);
  void forget(ExchangeRole role, const ExchangeObserver* observer);

 private:
  struct Outstanding {
    Request request;
    int attempts = 1;
    Scheduler::TimerId timer = 0;
    bool timerArmed = false;
    std::uint64_t serial = 0;  // of the latest send, whose departure arms the time-out
    // Set while the whole block is asked in place of a request for part of it: the part
    // asked for, taken from the block when it arrives.
    std::optional<Request> part;
    // A probe: its own time-out, no retry, told of the outcome.
    std::function<void(bool)> probeDone;
    Micros timeout{0};
    // Asked ahead of the chain: its answer is stored and waits until the chain asks for it.
    bool prefetch = false;
    // Timed out and waiting to be asked again (when the window has room for it).
    bool lost = false;
    // The number of its first asking among the messages sent (0 until it is sent).
    std::uint64_t firstSent = 0;
  };
  // An answer to a request asked more than once: the module may still answer the earlier
  // askings with the same bytes until the time-out window after this answer ends.
  struct ExtraAnswers {
    std::uint32_t address = 0;
    int count = 0;
    Micros until{0};
    std::vector<Byte> data;
  };
  Outstanding& track(const Request& request);
  // Sends a request (the whole block for a partial one when the module needs that).
  void issue(const Request& request, bool prefetch);
  Outstanding* outstandingFor(std::uint32_t address);
  // The chain asked for `request`: asks ahead as far as the window and the known blocks allow.
  void chainAsked(const Request& request);
  void topUp();
  std::optional<Request> predictAfter(const BlockRef& ref) const;
  // The chain reached a block that was asked ahead and has arrived.
  void consume(const Request& request);
  void send(Outstanding& o);
  void armAfterLeft(std::uint32_t address, std::uint64_t serial, Micros lastByte);
  void cancelTimer(Outstanding& o);
  void onTimeout(std::uint32_t address);
  // Asks again the requests that timed out, as far as the window has room.
  void askLostAgain();
  // The request for the whole block holding a partial request (which keeps it as `part`).
  static std::optional<Outstanding> wholeBlockFor(const Request& partial);
  void handle(const Located& at, std::span<const Byte> data, bool waitedFor);
  // When the answer was waited for (and forgets it): the number of the request's first asking
  // among the messages sent.
  std::optional<std::uint64_t> answered(const Address& address, std::span<const Byte> data);
  // An answer as the module holds its bytes after the data sets sent since the request was
  // first asked: the module read those after it answered, so they are laid over the answer in
  // the order they were sent. An edit made while the answer was on its way is kept.
  std::vector<Byte> withLaterData(const Located& at, std::span<const Byte> data,
                                  std::uint64_t since) const;
  // An extra answer of a request asked more than once and already answered: it is dropped.
  bool lateEcho(const Address& address, std::span<const Byte> data);
  // A request asked more than once was answered with `data`: its other askings may still be
  // answered.
  void expectEchoes(const Outstanding& answered, std::span<const Byte> data);
  void forgetAll();

  // What the running chain does after a block: ask for the next one, end the item, or end.
  // `dependsOn` names the block whose content decided it (a patch's type, a part's sound).
  struct Step {
    enum class Kind { kAsk, kItemEnd, kEnd };
    Kind kind;
    BlockRef next;
    std::optional<BlockRef> dependsOn;
  };
  Step chainStep(const BlockRef& ref) const;
  // The first block of the next item of a bulk receive, when there is one in this bank.
  std::optional<BlockRef> nextBulkItem(const BlockRef& ref) const;
  static std::optional<Request> requestFor(const BlockRef& ref);

  void followOn(const BlockRef& ref, std::span<const Byte> data);
  void nextInChain(const BlockRef& ref);
  void itemEnd(const BlockRef& ref);
  void refreshOnArrival(const BlockRef& ref);
  // The running operation's row of the policy table.
  const TransferPolicy& policy() const;
  // Tells every observer; asks them in role order until one takes the question.
  template <typename F>
  void tell(F&& f) const;
  template <typename F>
  bool anyTakes(F&& f) const;

  Session& session_;
  Scheduler& scheduler_;
  ExchangeSettings settings_;
  SystemData* system_ = nullptr;
  std::array<ExchangeObserver*, kExchangeRoles> observers_{};
  std::vector<Outstanding> outstanding_;
  std::uint64_t nextSerial_ = 1;
  bool wholeBlocksOnly_ = false;
  // Asking ahead, for the running operation.
  int window_ = 1;                     // requests kept on their way now (at most the setting)
  int answersAtWindow_ = 0;            // answers since the window last changed
  std::uint64_t operation_ = 0;        // changes whenever what is waited for is forgotten
  std::optional<Located> frontier_;    // the furthest block asked, by the chain or ahead
  std::set<std::uint32_t> predicted_;  // addresses asked ahead
  std::set<std::uint32_t> arrived_;    // blocks answered (their start addresses)
  std::vector<Request> ready_;         // asked ahead, arrived, not yet reached by the chain
  // Requests asked more than once and already answered: the extra answers that may still
  // come are dropped, so a chain never runs twice.
  std::vector<ExtraAnswers> extraAnswers_;
  // Departures of requests still waiting in a pacing output outlive nothing they point to.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace quillon
