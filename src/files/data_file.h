// The nine kinds of data file. A data file is the raw bytes of one slice of an image, with
// no header: its kind is told by its length alone.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/image.h"
#include "device/names.h"

namespace quillon {

enum class DataKind {
  kUserData,           // "XV User Data", all of XV_UserData
  kBuffer,             // "XV Buffer", all of XV_Buffer
  kPerformanceBank,    // the 64 user performances
  kPatchBank,          // the 128 user patches
  kRhythmBank,         // the 4 user rhythm sets
  kSinglePerformance,  // the temporary performance
  kSinglePatch,        // the patch being edited
  kSingleRhythm,       // the rhythm set being edited
  kSystem,             // the system item
};

struct DataKindDef {
  DataKind kind;
  std::string_view description;
  std::string_view extension;
  std::size_t length;
};

std::span<const DataKindDef> dataKinds();
const DataKindDef& dataKindDef(DataKind kind);
// The kind of a file of this length, trying the lengths in the editor's load order.
std::optional<DataKind> kindByLength(std::size_t length);

// What a file holds, told by its first bytes first and its length second: a Standard MIDI
// File starts with "MThd", an exclusive file with F0h, and a data file (never starting with a
// byte above 127) has one of the nine lengths. Every command and the program's loader ask this.
enum class FileFormat { kDataFile, kExclusive, kMidiFile, kUnknown };
struct FileKind {
  FileFormat format = FileFormat::kUnknown;
  std::optional<DataKind> dataKind;  // for kDataFile
};
FileKind classifyContent(std::span<const Byte> head, std::size_t length);

// The data kind a file name's extension names (".xbt" ...), case ignored.
std::optional<DataKind> kindByExtension(std::string_view path);
bool hasExtension(std::string_view path, std::string_view extension);

// A name found in a data file: where it stands and the 12 characters of the name.
struct NamedItem {
  std::string label;  // "U:001", "Part 5 Patch", "Temporary Patch", ...
  std::string name;
};
// The names a data file of this kind holds (the items of a bank, the single item, ...).
std::vector<NamedItem> namesIn(DataKind kind, std::span<const Byte> bytes);

}  // namespace quillon
