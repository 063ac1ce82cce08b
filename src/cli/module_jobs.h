// What backup and restore do with a module: which receive operations a backup runs, how its
// result is written, and how a file is written back and read back to prove it arrived.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/connection.h"
#include "device/transmit_plan.h"
#include "files/data_file.h"

namespace quillon::cli {

enum class BackupWhat { kUser, kPerformances, kPatches, kRhythms, kTemporary, kSystem, kAll };
std::optional<BackupWhat> parseBackupWhat(const std::string& text);

// The receive operations the program runs, one after another.
enum class ReceiveJob {
  kAllUserData,      // "All User Data"
  kPerformanceBank,  // "Performance User Bank"
  kPatchBank,        // "Patch User Bank"
  kRhythmBank,       // "Rhythm User Bank"
  kSystem,           // setup, system common, system EQ
  kPerformanceData,  // "All Performance Buffer Data": the performance and each part's sound
  kTemporaryPatch,
  kTemporaryRhythm,
};
std::vector<ReceiveJob> jobsFor(BackupWhat what);
std::string jobName(ReceiveJob job);

struct JobOutcome {
  bool ok = false;
  std::string failure;  // what got no answer, as the status line says it
};
// Runs one receive operation to its end.
JobOutcome runReceiveJob(Connection& c, ReceiveJob job);

// Whether `path`'s extension can hold what a backup of `what` fetched: the data file of that
// kind, or a .syx / .mid of anything.
struct FormatCheck {
  bool ok = false;
  std::string error;
};
FormatCheck backupFormat(BackupWhat what, const std::string& path);
// The data kinds a backup of `what` fills.
std::vector<DataKind> kindsOf(BackupWhat what);
// The file's bytes: the data file, or every block as data sets (parts a module of `parts`
// parts does not have are left out).
std::vector<Byte> backupBytes(BackupWhat what, const std::string& path, const Images& images,
                              int parts);
// What a restore writes: the blocks the program's transmit path sends for the file, the user
// items it overwrites (backed up first), and a word for the backup file's name.
struct RestorePlan {
  WritePlan blocks;
  std::vector<std::pair<ItemKind, int>> userItems;
  std::string what;
  std::size_t skipped = 0;  // data sets of a .syx that are not this module's data
  std::string error;
};
// `toUser` (1-based) sends a single performance, patch or rhythm set to that user location
// instead of the temporary one.
RestorePlan restorePlan(std::span<const Byte> file, const FileKind& kind, std::optional<int> toUser,
                        int parts);
// Fetches user items from the module with the item chain; false when one got no answer.
bool fetchItems(Connection& c, const std::vector<std::pair<ItemKind, int>>& items,
                std::string& failure);
// The items as they now stand in the images, as data sets (a backup that undoes a restore).
std::vector<Message> itemsAsDataSets(const Images& images,
                                     const std::vector<std::pair<ItemKind, int>>& items, int parts,
                                     Byte deviceId);

// Data sets for blocks a module of `parts` parts does not have are dropped.
std::vector<Message> withoutMissingParts(std::vector<Message> messages, int parts);

}  // namespace quillon::cli
