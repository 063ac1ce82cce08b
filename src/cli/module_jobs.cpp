#include "cli/module_jobs.h"

#include <algorithm>

#include "device/bulk.h"
#include "device/memory_map.h"
#include "files/sysex_file.h"

namespace quillon::cli {
namespace {

constexpr auto kJobLimit = std::chrono::hours(2);

bool noAnswer(const std::string& status) {
  return status.find("No answer from the module") != std::string::npos;
}

JobOutcome runBulk(Connection& c, BulkChoice choice) {
  BulkReceive job(c.session, c.engine->exchange);
  job.choose(choice);
  job.start();
  const bool ended = c.runUntil([&] { return !job.state().running; }, kJobLimit);
  if (!ended) {
    job.stop();
    return {false, " stopped"};
  }
  if (job.state().status == "Received!") return {true, {}};
  return {false, job.state().status};
}

// An operation that is done when nothing is waited for any more (the system chain keeps its
// state after its last block: it is ended here).
JobOutcome runOperation(Connection& c, const std::function<void()>& start) {
  c.session.ReceiveStatus.clear();
  start();
  const bool ended = c.runUntil([&] { return !c.engine->exchange.waiting(); }, kJobLimit);
  if (!ended) {
    c.engine->exchange.endOperation(" stopped");
    return {false, " stopped"};
  }
  if (c.session.TransferState != 0) c.engine->exchange.endOperation();
  if (noAnswer(c.session.ReceiveStatus)) return {false, c.session.ReceiveStatus};
  return {true, {}};
}

}  // namespace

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

std::vector<Byte> backupBytes(BackupWhat what, const std::string& path, const Images& images,
                              int parts) {
  const auto kinds = kindsOf(what);
  if (!isSysexPath(path)) return takeSlice(images, kinds.front());
  std::vector<Message> messages;
  for (const DataKind kind : kinds) {
    auto part = exportSysex(kind, takeSlice(images, kind), kDefaultDeviceId);
    messages.insert(messages.end(), std::make_move_iterator(part.begin()),
                    std::make_move_iterator(part.end()));
  }
  return exclusiveFileBytes(path, withoutMissingParts(std::move(messages), parts));
}

}  // namespace quillon::cli
