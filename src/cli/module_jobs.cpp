/*
 * Runs backups and restores against a module over a Connection. A backup is the list of
 * ReceiveJobs from jobsFor. runReceiveJob runs each job either as a bulk receive or as one
 * exchange operation, and polls the connection until it ends or two hours pass. backupContent then
 * turns the received Images into file bytes: either one data-file slice or DT1 data sets. For a
 * restore, restorePlan turns a file into planned blocks plus the user items they overwrite.
 * fetchUndo and undoDataSets fetch and frame those items, and writeNewFile saves them as an undo
 * file without replacing any existing one.
 */
#include "cli/module_jobs.h"

#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "device/bulk.h"
#include "device/memory_map.h"
#include "device/names.h"
#include "files/file_io.h"
#include "files/sysex_file.h"

namespace quillon::cli {
namespace {

// Upper bound on every wait in runBulk and runOperation; when it runs out, the job is stopped and
// reported as " stopped".
constexpr auto kJobLimit = std::chrono::hours(2);

// The match is a substring test on the status text, so if that wording changes elsewhere,
// runOperation reports success for an unanswered request.
bool noAnswer(const std::string& status) {
  return status.find("No answer from the module") != std::string::npos;
}

JobOutcome runBulk(Connection& c, BulkChoice choice) {
  BulkReceive job(c.session, c.engine->exchange);
  job.choose(choice);
  job.start();
  // false when runUntil gives up before the job stops running; the job is then stopped here so it
  // does not keep listening.
  const bool ended = c.runUntil([&] { return !job.state().running; }, kJobLimit);
  if (!ended) {
    job.stop();
    return {false, " stopped"};
  }
  // Success is only the exact status "Received!"; any other final status is passed on as the
  // failure text.
  if (job.state().status == "Received!") return {true, {}};
  return {false, job.state().status};
}

// An operation that is done when nothing is waited for any more (the system chain keeps its
// state after its last block: it is ended here).
JobOutcome runOperation(Connection& c, const std::function<void()>& start) {
  // Cleared first so that a "No answer" left by an earlier operation cannot fail this one.
  c.session.ReceiveStatus.clear();
  start();
  const bool ended = c.runUntil([&] { return !c.engine->exchange.waiting(); }, kJobLimit);
  if (!ended) {
    c.engine->exchange.endOperation(" stopped");
    return {false, " stopped"};
  }
  if (c.session.TransferState != transfer::kNone) c.engine->exchange.endOperation();
  // The result rests only on the status text: an operation that ended without a "No answer" status
  // counts as received.
  if (noAnswer(c.session.ReceiveStatus)) return {false, c.session.ReceiveStatus};
  return {true, {}};
}

}  // namespace

// Exact, case-sensitive match against the listed words: "User" or " user" gives nullopt.
std::optional<BackupWhat> parseBackupWhat(const std::string& text) {
  static const std::pair<const char*, BackupWhat> kWords[] = {
      {"user", BackupWhat::kUser},
      {"performances", BackupWhat::kPerformances},
      {"patches", BackupWhat::kPatches},
      {"rhythms", BackupWhat::kRhythms},
      {"temporary", BackupWhat::kTemporary},
      {"system", BackupWhat::kSystem},
      {"all", BackupWhat::kAll},
  };
  for (const auto& [word, what] : kWords) {
    if (text == word) return what;
  }
  return std::nullopt;
}

std::vector<ReceiveJob> jobsFor(BackupWhat what) {
  // Order: system, then performance data, then the temporary patch and rhythm. kAll appends these
  // after all user data, so "all" runs five jobs in a row.
  const std::vector<ReceiveJob> temporary{ReceiveJob::kSystem, ReceiveJob::kPerformanceData,
                                          ReceiveJob::kTemporaryPatch,
                                          ReceiveJob::kTemporaryRhythm};
  switch (what) {
    case BackupWhat::kUser:
      return {ReceiveJob::kAllUserData};
    case BackupWhat::kPerformances:
      return {ReceiveJob::kPerformanceBank};
    case BackupWhat::kPatches:
      return {ReceiveJob::kPatchBank};
    case BackupWhat::kRhythms:
      return {ReceiveJob::kRhythmBank};
    case BackupWhat::kTemporary:
      return temporary;
    case BackupWhat::kSystem:
      return {ReceiveJob::kSystem};
    case BackupWhat::kAll: {
      std::vector<ReceiveJob> all{ReceiveJob::kAllUserData};
      all.insert(all.end(), temporary.begin(), temporary.end());
      return all;
    }
  }
  return {};
}

std::string jobName(ReceiveJob job) {
  switch (job) {
    case ReceiveJob::kAllUserData:
      return "All User Data";
    case ReceiveJob::kPerformanceBank:
      return "Performance User Bank";
    case ReceiveJob::kPatchBank:
      return "Patch User Bank";
    case ReceiveJob::kRhythmBank:
      return "Rhythm User Bank";
    case ReceiveJob::kSystem:
      return "System";
    case ReceiveJob::kPerformanceData:
      return "All Performance Buffer Data";
    case ReceiveJob::kTemporaryPatch:
      return "Temporary Patch";
    case ReceiveJob::kTemporaryRhythm:
      return "Temporary Rhythm";
  }
  return {};
}

// The four banks and the performance buffer go through a bulk receive. The system and the two
// temporary items are single exchange operations that runOperation waits out and ends.
JobOutcome runReceiveJob(Connection& c, ReceiveJob job) {
  Exchange& exchange = c.engine->exchange;
  switch (job) {
    case ReceiveJob::kAllUserData:
      return runBulk(c, BulkChoice::kAllUserData);
    case ReceiveJob::kPerformanceBank:
      return runBulk(c, BulkChoice::kPerformanceBank);
    case ReceiveJob::kPatchBank:
      return runBulk(c, BulkChoice::kPatchBank);
    case ReceiveJob::kRhythmBank:
      return runBulk(c, BulkChoice::kRhythmBank);
    case ReceiveJob::kPerformanceData:
      return runBulk(c, BulkChoice::kPerformanceData);
    case ReceiveJob::kSystem:
      return runOperation(c, [&] { c.engine->system.requestSystemData(); });
    case ReceiveJob::kTemporaryPatch:
      return runOperation(c, [&] {
        exchange.startOperation(transfer::kItem);
        exchange.askBlock(ItemKind::kPatch, kTemporaryIndex, 0x00, 0);
      });
    case ReceiveJob::kTemporaryRhythm:
      return runOperation(c, [&] {
        exchange.startOperation(transfer::kItem);
        exchange.askBlock(ItemKind::kRhythm, kTemporaryIndex, 0x00, 0);
      });
  }
  return {};
}

// kAll is the only value giving two kinds; backupFormat and backupContent use that to tell a
// backup of everything apart.
std::vector<DataKind> kindsOf(BackupWhat what) {
  switch (what) {
    case BackupWhat::kUser:
      return {DataKind::kUserData};
    case BackupWhat::kPerformances:
      return {DataKind::kPerformanceBank};
    case BackupWhat::kPatches:
      return {DataKind::kPatchBank};
    case BackupWhat::kRhythms:
      return {DataKind::kRhythmBank};
    case BackupWhat::kTemporary:
      return {DataKind::kBuffer};
    case BackupWhat::kSystem:
      return {DataKind::kSystem};
    case BackupWhat::kAll:
      return {DataKind::kUserData, DataKind::kBuffer};
  }
  return {};
}

// A .syx or .mid path accepts any backup. A data file is accepted only when the backup has one
// kind and the extension maps to that kind, so "all" to any data file is refused.
FormatCheck backupFormat(BackupWhat what, const std::string& path) {
  if (isSysexPath(path)) return {true, {}};
  const auto kinds = kindsOf(what);
  const auto kind = kindByExtension(path);
  if (kinds.size() == 1 && kind == kinds.front()) return {true, {}};
  std::string text = path + ": ";
  if (kinds.size() == 1) {
    text += "this backup goes into a ." + std::string(dataKindDef(kinds.front()).extension) +
            ", .syx or .mid file";
  } else {
    text += "a backup of everything goes into a .syx or .mid file";
  }
  return {false, text};
}

// Same rule as missingPart below, applied to raw messages. A message that does not parse, or whose
// address does not decode, is kept. For example, with parts 16, a part block with repeat 16 is
// dropped and one with repeat 15 is kept.
std::vector<Message> withoutMissingParts(std::vector<Message> messages, int parts) {
  std::erase_if(messages, [&](const Message& m) {
    const Parsed p = parseExclusive(m);
    if (!p.message) return false;
    const auto at = decodeAddress(p.message->address);
    if (!at) return false;
    const BlockRef& r = at->ref;
    if (r.block == BlockId::kPart && r.repeat >= parts) return true;
    return (r.kind == ItemKind::kPatch || r.kind == ItemKind::kRhythm) && r.index >= parts &&
           r.index != kTemporaryIndex;
  });
  return messages;
}

BackupContent backupContent(BackupWhat what, const std::string& path, const Images& images,
                            int parts, const std::function<bool(const BlockRef&)>& arrived) {
  BackupContent out;
  const auto kinds = kindsOf(what);
  // Data file: only kinds.front() is written, and `arrived` is ignored, since a data file holds
  // whole banks. With kAll this would be the user data alone; backupFormat refuses that path.
  if (!isSysexPath(path)) {
    out.bytes = takeSlice(images, kinds.front());
    out.items = itemsOf(kinds.front()).size();
    return out;
  }
  // Exactly the blocks the backup fetched (a patch's blocks by its type, the module's parts),
  // in the order a restore sends them: restoring the file writes back what was read.
  std::vector<Message> messages;
  // Framed with the default device id, not a caller's id as in undoDataSets.
  const SyxHeader header = makeSyxHeader(kDefaultDeviceId);
  for (const DataKind kind : kinds) {
    const auto slice = takeSlice(images, kind);
    const RestorePlan plan =
        restorePlan(slice, FileKind{FileFormat::kDataFile, kind}, std::nullopt, parts);
    // An item goes into a partial backup only when every one of its blocks arrived.
    std::map<std::pair<ItemKind, int>, bool> whole;
    ItemList order;
    for (const PlannedBlock& b : plan.blocks) {
      // The map sorts by key, so `order` keeps the plan's first-seen order of items. Each item
      // starts whole, and one block that did not arrive marks it false: an item with three blocks,
      // one missing, goes to `missing` and none of its blocks are written. Without `arrived`,
      // every item is whole.
      const auto [it, added] = whole.emplace(std::pair{b.ref.kind, b.ref.index}, true);
      if (added) order.push_back(it->first);
      if (arrived && !arrived(b.ref)) it->second = false;
    }
    for (const auto& item : order) {
      if (whole[item]) {
        ++out.items;
      } else {
        out.missing.push_back(item);
      }
    }
    for (const PlannedBlock& b : plan.blocks) {
      if (!whole[{b.ref.kind, b.ref.index}]) continue;
      // Blocks that have no parameter address are left out silently.
      if (const auto address = parameterAddress(b.ref, b.offset)) {
        messages.push_back(frameDT1(header, *address, b.data));
      }
    }
  }
  // No data sets gives empty bytes instead of an exclusive file with nothing in it.
  out.bytes = messages.empty() ? std::vector<Byte>{} : exclusiveFileBytes(path, messages);
  return out;
}

// Adjacent entries of one user kind with consecutive indexes join into a range whose end is shown
// 1-based. User patches 20 to 127 in a row give describeItem(kind, 20) + "-128". Other kinds never
// join, and a run breaks wherever the list is out of order.
std::string describeItems(const ItemList& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size();) {
    const auto [kind, first] = items[i];
    int last = first;
    std::size_t j = i + 1;
    while (isUserKind(kind) && j < items.size() && items[j].first == kind &&
           items[j].second == last + 1) {
      ++last;
      ++j;
    }
    text += (text.empty() ? "" : ", ") + describeItem(kind, first) +
            (last > first ? "-" + std::to_string(last + 1) : "");
    i = j;
  }
  return text;
}

bool RestorePlan::writesSystem() const {
  return std::any_of(blocks.begin(), blocks.end(),
                     [](const PlannedBlock& b) { return b.ref.kind == ItemKind::kSystem; });
}

bool RestorePlan::writesTemporary() const {
  return std::any_of(blocks.begin(), blocks.end(), [](const PlannedBlock& b) {
    return b.ref.kind == ItemKind::kPerformance || b.ref.kind == ItemKind::kPatch ||
           b.ref.kind == ItemKind::kRhythm;
  });
}

// Each block costs one burstGap plus wire time at 10 bits per byte. Example: one block with 100
// data bytes is 112 bytes; at 31250 baud that is 112 * 10,000,000 / 31250 = 35,840 µs, plus one
// burstGap. With no assumed baud, only the gaps count.
Micros sendingTime(const WritePlan& blocks, const PacingSettings& pacing) {
  // A data set is 12 bytes around its data: F0 41 id 00 10 12, the address, the checksum, F7.
  std::size_t bytes = 0;
  for (const PlannedBlock& b : blocks) bytes += 12 + b.data.size();
  Micros time = pacing.burstGap * static_cast<long long>(blocks.size());
  if (pacing.assumedBaud > 0) {
    time += Micros{static_cast<long long>(bytes) * 10'000'000LL / pacing.assumedBaud};
  }
  return time;
}

namespace {

// A part block beyond the module's part count, or a patch or rhythm index at or above `parts`
// other than the temporary one, is counted as missing and not sent.
bool missingPart(const BlockRef& r, int parts) {
  if (r.block == BlockId::kPart && r.repeat >= parts) return true;
  return (r.kind == ItemKind::kPatch || r.kind == ItemKind::kRhythm) && r.index >= parts &&
         r.index != kTemporaryIndex;
}

// Only user kinds go into userItems, which decides what an undo backup fetches; temporary items
// are never backed up.
void addItem(RestorePlan& plan, ItemKind kind, int index, std::span<const Byte> item, int parts) {
  for (PlannedBlock& b : itemPlan(kind, index, item, parts)) plan.blocks.push_back(std::move(b));
  if (isUserKind(kind)) plan.userItems.emplace_back(kind, index);
}

// Cuts the bank into itemDef(kind).count items of equal size; the bank must hold at least count *
// size bytes.
void addBank(RestorePlan& plan, ItemKind kind, std::span<const Byte> bank, int parts) {
  const std::size_t size = itemDef(kind).size;
  for (int i = 0; i < itemDef(kind).count; ++i) {
    addItem(plan, kind, i, bank.subspan(size * static_cast<std::size_t>(i), size), parts);
  }
}

// Left-pads with zeros: number(7, 3) gives "007"; a longer number is kept whole.
std::string number(int n, int digits) {
  std::string text = std::to_string(n);
  while (static_cast<int>(text.size()) < digits) text.insert(0, "0");
  return text;
}

}  // namespace

RestorePlan restorePlan(std::span<const Byte> file, const FileKind& kind, std::optional<int> toUser,
                        int parts) {
  RestorePlan plan;
  // Turns the 1-based toUser into an index (1 gives 0). A value out of range sets plan.error and
  // also returns nullopt, so callers check the error to tell this apart from no toUser.
  auto userLocation = [&](ItemKind userKind) -> std::optional<int> {
    if (!toUser) return std::nullopt;
    if (*toUser < 1 || *toUser > itemDef(userKind).count) {
      plan.error = "--to-user takes 1 to " + std::to_string(itemDef(userKind).count) + " here";
      return std::nullopt;
    }
    return *toUser - 1;
  };
  // With a user location, the item is sent there and named with a padded number, three digits for
  // patches: toUser 7 gives "patch-007". Otherwise it goes to the temporary item and is named
  // "temporary-<word>".
  auto single = [&](ItemKind temporary, int index, ItemKind userKind, const char* word) {
    const auto user = userLocation(userKind);
    if (!plan.error.empty()) return;
    if (user) {
      addItem(plan, userKind, *user, file, parts);
      plan.what =
          std::string(word) + "-" + number(*user + 1, userKind == ItemKind::kUserPatch ? 3 : 2);
    } else {
      addItem(plan, temporary, index, file, parts);
      plan.what = std::string("temporary-") + word;
    }
  };
  if (kind.format == FileFormat::kDataFile) {
    const ItemDef& userPerf = itemDef(ItemKind::kUserPerformance);
    const ItemDef& userPatch = itemDef(ItemKind::kUserPatch);
    const ItemDef& userRhythm = itemDef(ItemKind::kUserRhythm);
    // A data-file kind must carry a dataKind; it is dereferenced without a check.
    if (toUser && *kind.dataKind != DataKind::kSinglePerformance &&
        *kind.dataKind != DataKind::kSinglePatch && *kind.dataKind != DataKind::kSingleRhythm) {
      plan.error = "--to-user goes with a single performance, patch or rhythm set";
      return plan;
    }
    switch (*kind.dataKind) {
      case DataKind::kUserData:
        // The user data file holds three banks, each at its kind's base: 64 performances, 128
        // patches and 4 rhythm sets, sent in that order.
        addBank(plan, ItemKind::kUserPerformance, file.subspan(userPerf.base, userPerf.size * 64),
                parts);
        addBank(plan, ItemKind::kUserPatch, file.subspan(userPatch.base, userPatch.size * 128),
                parts);
        addBank(plan, ItemKind::kUserRhythm, file.subspan(userRhythm.base, userRhythm.size * 4),
                parts);
        plan.what = "user";
        break;
      case DataKind::kPerformanceBank:
        addBank(plan, ItemKind::kUserPerformance, file, parts);
        plan.what = "performances";
        break;
      case DataKind::kPatchBank:
        addBank(plan, ItemKind::kUserPatch, file, parts);
        plan.what = "patches";
        break;
      case DataKind::kRhythmBank:
        addBank(plan, ItemKind::kUserRhythm, file, parts);
        plan.what = "rhythms";
        break;
      case DataKind::kSinglePerformance:
        single(ItemKind::kPerformance, 0, ItemKind::kUserPerformance, "performance");
        break;
      case DataKind::kSinglePatch:
        single(ItemKind::kPatch, kTemporaryIndex, ItemKind::kUserPatch, "patch");
        break;
      case DataKind::kSingleRhythm:
        single(ItemKind::kRhythm, kTemporaryIndex, ItemKind::kUserRhythm, "rhythm");
        break;
      case DataKind::kSystem:
        plan.blocks = systemPlan(file);
        plan.what = "system";
        break;
      case DataKind::kBuffer: {
        // The buffer file is placed into scratch Images so that the system, the performance data
        // and both temporary items can be read back out; the placement result is not checked.
        Images images;
        (void)placeSlice(images, DataKind::kBuffer, file);
        // Send order: system settings first, then the performance and its parts, then the
        // temporary patch and rhythm set.
        plan.blocks = systemPlan(readItem(images, ItemKind::kSystem, 0));
        for (PlannedBlock& b : performanceDataPlan(images, parts)) plan.blocks.push_back(b);
        for (ItemKind k : {ItemKind::kPatch, ItemKind::kRhythm}) {
          addItem(plan, k, kTemporaryIndex, readItem(images, k, kTemporaryIndex), parts);
        }
        plan.what = "temporary";
        break;
      }
    }
    return plan;
  }
  // An exclusive file: its data sets as they stand, at their addresses.
  const auto read = readSysexFile(file);
  // Messages cut short, or a MIDI file not well formed, lost data on the way.
  if (read.damage > 0) {
    for (const std::string& line : read.problems.kept()) plan.damaged.add(line);
    for (std::size_t n = read.problems.kept().size(); n < read.problems.total(); ++n) {
      plan.damaged.count();
    }
  }
  std::optional<int> user;
  for (std::size_t i = 0; i < read.messages.size(); ++i) {
    const Message& m = read.messages[i];
    const DataSetCheck c = checkDataSet(m);
    // Other makers' or models' messages are counted apart from damaged data sets of this module.
    if (c.fate == SetFate::kSkipped) {
      ++plan.skipped;
      continue;
    }
    if (c.fate != SetFate::kData) {
      // Once the list holds as many named lines as it keeps, further damage is only counted.
      // Message numbers are 1-based.
      if (plan.damaged.keepsNext()) {
        plan.damaged.add("message " + groupedNumber(i + 1) + ": " + c.why);
      } else {
        plan.damaged.count();
      }
      continue;
    }
    if (missingPart(c.at->ref, parts)) {
      ++plan.missingParts;
      continue;
    }
    BlockRef ref = c.at->ref;
    // With toUser, every data set must belong to a temporary item; a single other one fails the
    // whole plan. Each data set is moved to the same user location, keeping its block and repeat.
    if (toUser) {
      // A single temporary item goes to a user location.
      const bool temporaryItem = ref.kind == ItemKind::kPerformance ||
                                 ((ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) &&
                                  ref.index == kTemporaryIndex);
      if (!temporaryItem) {
        plan.error = "--to-user goes with a .syx of one temporary performance, patch or rhythm set";
        return plan;
      }
      const ItemKind userKind = ref.kind == ItemKind::kPerformance ? ItemKind::kUserPerformance
                                : ref.kind == ItemKind::kPatch     ? ItemKind::kUserPatch
                                                                   : ItemKind::kUserRhythm;
      user = userLocation(userKind);
      if (!user) return plan;
      ref = {userKind, *user, ref.block, ref.repeat};
    }
    // Drops the 10 bytes before the data (header and address) and the last 2 (checksum and F7) of
    // the 12-byte frame described at sendingTime, leaving only the data.
    const auto body = std::span<const Byte>(m).subspan(10, m.size() - 12);
    plan.blocks.push_back({ref, {body.begin(), body.end()}, c.at->offset});
    const std::pair<ItemKind, int> item{ref.kind, ref.index};
    // userItems stays free of duplicates and in first-seen order; the linear search is over items,
    // not blocks.
    if (isUserKind(ref.kind) &&
        std::find(plan.userItems.begin(), plan.userItems.end(), item) == plan.userItems.end()) {
      plan.userItems.push_back(item);
    }
  }
  // Every exclusive file is named "syx", even when sent to a user location.
  plan.what = "syx";
  return plan;
}

// One item operation per item, in list order. The first failure stops the loop and leaves
// runOperation's text in `failure`; items after it are not fetched.
bool fetchItems(Connection& c, const ItemList& items, std::string& failure) {
  Exchange& exchange = c.engine->exchange;
  for (const auto& [kind, index] : items) {
    const JobOutcome result = runOperation(c, [&, kind = kind, index = index] {
      exchange.startOperation(transfer::kItem);
      exchange.askBlock(kind, index, 0x00, 0);
    });
    if (!result.ok) {
      failure = result.failure;
      return false;
    }
  }
  return true;
}

namespace {

// The blocks a restore writes into user items that the items, as the module has them, lack
// (the other patch type's blocks), item by item.
std::map<std::pair<ItemKind, int>, std::vector<BlockRef>> blocksBeyondItems(const Images& images,
                                                                            const RestorePlan& plan,
                                                                            int parts) {
  // `held` holds the block numbers each user item has by its contents in `images`, so this needs
  // those items fetched first. Each plan block whose number is new for its item is extra;
  // inserting it means a repeated block is listed once. Blocks of non-user items have no entry and
  // are skipped.
  std::map<std::pair<ItemKind, int>, std::vector<BlockRef>> extra;
  std::map<std::pair<ItemKind, int>, std::set<std::uint32_t>> held;
  for (const auto& [kind, index] : plan.userItems) {
    auto& blocks = held[{kind, index}];
    for (const PlannedBlock& b : itemPlan(kind, index, readItem(images, kind, index), parts)) {
      blocks.insert(blockAddress(b.ref)->number());
    }
  }
  for (const PlannedBlock& b : plan.blocks) {
    const auto it = held.find({b.ref.kind, b.ref.index});
    if (it == held.end()) continue;
    if (it->second.insert(blockAddress(b.ref)->number()).second) {
      extra[it->first].push_back(b.ref);
    }
  }
  return extra;
}

}  // namespace

bool fetchUndo(Connection& c, const RestorePlan& plan, std::string& failure) {
  // Fetching the items whole first puts their current type into the images, which
  // blocksBeyondItems then reads.
  if (!fetchItems(c, plan.userItems, failure)) return false;
  // Each further block on its own, asked again as a chain's request is.
  Exchange& exchange = c.engine->exchange;
  const ExchangeSettings& settings = exchange.settings();
  for (const auto& [item, refs] :
       blocksBeyondItems(c.session.images, plan, c.session.partCount())) {
    for (const BlockRef& ref : refs) {
      bool answered = false;
      // Up to retries + 1 probes, ending at the first answer: with retries 2, at most 3.
      for (int attempt = 0; attempt <= settings.retries && !answered; ++attempt) {
        bool over = false;
        exchange.probe(*requestForBlock(ref), settings.answerTimeout, [&](bool yes) {
          answered = yes;
          over = true;
        });
        // The wait allows twice the answer timeout plus one second, so the probe's own timeout
        // normally reports first. If the wait itself gives up, the cause is a stop request or " no
        // end".
        if (!c.runUntil([&] { return over; },
                        settings.answerTimeout * 2 + std::chrono::seconds(1))) {
          failure = EventLoop::stopWasRequested() ? " stopped" : " no end";
          return false;
        }
      }
      // Every attempt went unanswered: the block's address and description name the failure.
      if (!answered) {
        failure =
            " No answer from the module: " + toHex(*blockAddress(ref)) + " (" + describe(ref) + ")";
        return false;
      }
    }
  }
  return true;
}

// Per user item: its blocks by its current type, then its extra blocks, each read whole from
// offset 0 at its located size. Framed with the caller's device id.
std::vector<Message> undoDataSets(const Images& images, const RestorePlan& plan, int parts,
                                  Byte deviceId) {
  std::vector<Message> out;
  const SyxHeader header = makeSyxHeader(deviceId);
  const auto extra = blocksBeyondItems(images, plan, parts);
  for (const auto& [kind, index] : plan.userItems) {
    for (const PlannedBlock& b : itemPlan(kind, index, readItem(images, kind, index), parts)) {
      out.push_back(frameDT1(header, *blockAddress(b.ref), b.data));
    }
    if (const auto it = extra.find({kind, index}); it != extra.end()) {
      for (const BlockRef& ref : it->second) {
        out.push_back(
            frameDT1(header, *blockAddress(ref), readBlock(images, ref, 0, locate(ref)->size)));
      }
    }
  }
  return out;
}

// Writes the bytes once to a hidden temporary file named with the process id, then renames it to
// the first free name: stem.syx, stem-2.syx, and so on up to stem-999.syx. Errors from
// create_directories are not checked here; a missing folder shows up as a failed write.
NewFile writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                     std::span<const Byte> bytes) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto temporary =
      (folder / ("." + stem + "." + std::to_string(::getpid()) + ".tmp")).string();
  const auto written = writeFileAtomic(temporary, bytes);
  if (!written.ok) return {{}, temporary + ": " + written.error};
  for (int n = 1; n < 1000; ++n) {
    const auto path =
        (folder / (stem + (n == 1 ? std::string() : "-" + std::to_string(n)) + ".syx")).string();
    // A taken name is skipped cheaply; the no-replace rename is what guards against overwriting.
    if (std::filesystem::exists(path, ec)) continue;
    const auto renamed = renameNoReplace(temporary, path);
    if (renamed.ok) return {path, {}};
    // Taken in the meantime (another restore in the same second): the next name.
    if (!std::filesystem::exists(path, ec)) {
      // The name is still free, so the rename failed for another reason: the temporary file is
      // removed and the error reported.
      std::filesystem::remove(temporary, ec);
      return {{}, path + ": " + renamed.error};
    }
  }
  // All 999 names were taken; the temporary file is removed.
  std::filesystem::remove(temporary, ec);
  return {{}, (folder / stem).string() + ": too many files of that name"};
}

}  // namespace quillon::cli
