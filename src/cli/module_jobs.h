// What backup and restore do with a module: which receive operations a backup runs, how its
// result is written, and how a file is written back and read back to prove it arrived.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/connection.h"
#include "device/transmit_plan.h"
#include "files/data_file.h"
#include "files/problem_list.h"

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
using ItemList = std::vector<std::pair<ItemKind, int>>;
// What a backup writes: the file's bytes, and the items it leaves out.
struct BackupContent {
  std::vector<Byte> bytes;
  std::size_t items = 0;  // items in the file
  ItemList missing;       // items the backup covers that did not arrive whole
};
// The file's bytes: the data file, or every block as data sets (parts a module of `parts`
// parts does not have are left out). With `arrived`, a partial backup: only the items every
// block of which arrived go into the file (a .syx or .mid; a data file holds whole banks).
BackupContent backupContent(BackupWhat what, const std::string& path, const Images& images,
                            int parts, const std::function<bool(const BlockRef&)>& arrived = {});
// "User Patch: 21-128, Patch, System": items, runs of user items joined.
std::string describeItems(const ItemList& items);
// What a restore writes: the blocks the program's transmit path sends for the file, the user
// items it overwrites (backed up first), and a word for the backup file's name.
struct RestorePlan {
  WritePlan blocks;
  ItemList userItems;
  std::string what;
  // Messages of a .syx that are not this module's data (other makers or models, requests).
  std::size_t skipped = 0;
  // Data sets of this module that are damaged (or for addresses it does not have): not sent,
  // each named ("message 12: bad checksum (30 05 00 00)").
  ProblemList damaged;
  std::size_t missingParts = 0;  // data sets for parts this module does not have
  std::string error;
  // Whether it writes the system settings, or the temporary area (the performance, the
  // temporary patch and rhythm set and the parts' sounds), which no undo backup keeps.
  bool writesSystem() const;
  bool writesTemporary() const;
};
// `toUser` (1-based) sends a single performance, patch or rhythm set to that user location
// instead of the temporary one.
RestorePlan restorePlan(std::span<const Byte> file, const FileKind& kind, std::optional<int> toUser,
                        int parts);
// How long sending these blocks as one paced burst takes.
Micros sendingTime(const WritePlan& blocks, const PacingSettings& pacing);

// Fetches user items from the module with the item chain; false when one got no answer.
bool fetchItems(Connection& c, const ItemList& items, std::string& failure);
// What a restore overwrites in user memory, fetched from the module: each item as the module
// has it (its blocks by its patch type) and every other block the restore writes (split keys
// written into a four-tone patch). False when one got no answer.
bool fetchUndo(Connection& c, const RestorePlan& plan, std::string& failure);
// That, as data sets (a backup that undoes the restore).
std::vector<Message> undoDataSets(const Images& images, const RestorePlan& plan, int parts,
                                  Byte deviceId);
// Writes a new file `stem`.syx in `folder` (created when missing), never replacing a file:
// when the name is taken, `stem`-2.syx, -3, ... The path written, or the error.
struct NewFile {
  std::string path;
  std::string error;  // empty when written
};
NewFile writeNewFile(const std::filesystem::path& folder, const std::string& stem,
                     std::span<const Byte> bytes);

// Data sets for blocks a module of `parts` parts does not have are dropped.
std::vector<Message> withoutMissingParts(std::vector<Message> messages, int parts);

}  // namespace quillon::cli
