/*
 * Maps each data kind to the stretch of an image it stands for, and moves bytes between those
 * stretches and files. sliceOf turns a kind and the edit context into an image, offset and length.
 * sliceBytes copies that stretch out for saving, and loadBytesByLength overwrites it when a loaded
 * file has the matching length. DataFiles builds load and save dialog settings from the kind
 * tables and remembers the last path for each kind after a success. The command-line and drop
 * helpers load one file by its length and report the outcome as text.
 */
#include "files/data_file_io.h"

#include <algorithm>

#include "files/file_io.h"

namespace quillon {
namespace {

// Which part of the images each kind holds. A kind that follows the edit context is the patch
// or rhythm-set item of CurPart in performance mode and the temporary item in its own mode.
enum class Follows { kNothing, kPatchMode, kRhythmMode };

struct SliceRule {
  DataKind kind;
  ItemKind item;  // the first item of the slice
  int count;      // items in the slice; 0 = the whole image
  Follows follows;
};

// Indexed by DataKind through indexOf, so the rows must stay in enum order.
constexpr std::array<SliceRule, 9> kSliceRules{{
    {DataKind::kUserData, ItemKind::kUserPerformance, 0, Follows::kNothing},
    {DataKind::kBuffer, ItemKind::kSystem, 0, Follows::kNothing},
    {DataKind::kPerformanceBank, ItemKind::kUserPerformance, 64, Follows::kNothing},
    {DataKind::kPatchBank, ItemKind::kUserPatch, 128, Follows::kNothing},
    {DataKind::kRhythmBank, ItemKind::kUserRhythm, 4, Follows::kNothing},
    {DataKind::kSinglePerformance, ItemKind::kPerformance, 1, Follows::kNothing},
    {DataKind::kSinglePatch, ItemKind::kPatch, 1, Follows::kPatchMode},
    {DataKind::kSingleRhythm, ItemKind::kRhythm, 1, Follows::kRhythmMode},
    {DataKind::kSystem, ItemKind::kSystem, 1, Follows::kNothing},
}};

// The text a dialog title ends with, by extension. The whole user memory reads differently:
// "Load All User XV-5080 Data".
struct TitleText {
  std::string_view extension;
  std::string_view text;
};
constexpr std::array<TitleText, 8> kTitleTexts{{
    {"xvb", " Buffer Data File"},
    {"xbt", " Patch User Bank Data File"},
    {"xvt", " Single Patch File"},
    {"xbp", " Performance User Bank Data File"},
    {"xvp", " Single Performance File"},
    {"xbr", " Rhythm User Bank Data File"},
    {"xvr", " Single Rhythm File"},
    {"xvs", " System Data File"},
}};
constexpr std::string_view kModelName = "XV-5080";

constexpr std::array<DataWindowEntry, 8> kWindowEntries{{
    {"All XV User Banks Data", DataKind::kUserData},
    {"XV Buffer Data", DataKind::kBuffer},
    {"Performance User Bank", DataKind::kPerformanceBank},
    {"Patch User Bank", DataKind::kPatchBank},
    {"Rhythm User Bank", DataKind::kRhythmBank},
    {"Single Performance", DataKind::kSinglePerformance},
    {"Single Patch", DataKind::kSinglePatch},
    {"Single Rhythm", DataKind::kSingleRhythm},
}};

std::size_t indexOf(DataKind kind) {
  return static_cast<std::size_t>(kind);
}

}  // namespace

std::optional<Slice> sliceOf(DataKind kind, const EditContext& edit) {
  const SliceRule& rule = kSliceRules[indexOf(kind)];
  const ItemDef& item = itemDef(rule.item);
  // A count of 0 stands for the whole image, starting at offset 0.
  if (rule.count == 0) return Slice{item.image, 0, imageSize(item.image)};
  int index = 0;
  if (rule.follows != Follows::kNothing) {
    const Mode own = rule.follows == Follows::kPatchMode ? Mode::kPatch : Mode::kRhythm;
    // A single patch or rhythm set in its own mode is the temporary item. In performance mode it
    // is the current part's item, so CurPart 4 gives index 4. Any other mode, or a part out of
    // range, gives no slice.
    if (edit.EditMode == own) {
      index = kTemporaryIndex;
    } else if (edit.EditMode == Mode::kPerformance && edit.CurPart >= 0 &&
               edit.CurPart < kTemporaryIndex) {
      index = edit.CurPart;
    } else {
      return std::nullopt;
    }
  }
  const auto base = itemBase(rule.item, index);
  if (!base) return std::nullopt;
  // The length is the item size times the count; a patch bank, for example, is 128 patch sizes
  // starting at the first user patch.
  return Slice{item.image, *base, std::size_t{item.size} * static_cast<std::size_t>(rule.count)};
}

std::vector<Byte> sliceBytes(const Images& images, DataKind kind, const EditContext& edit) {
  const auto slice = sliceOf(kind, edit);
  // No slice gives an empty vector, which saveChosen treats as a failure.
  if (!slice) return {};
  const auto bytes = images.of(slice->image).bytes().subspan(slice->offset, slice->length);
  return {bytes.begin(), bytes.end()};
}

LoadOutcome loadBytesByLength(Images& images, const EditContext& edit,
                              std::span<const Byte> bytes) {
  LoadOutcome out;
  // At most four bytes are passed as the head, which is enough for the "MThd" check.
  const FileKind what =
      classifyContent(bytes.first(std::min<std::size_t>(bytes.size(), 4)), bytes.size());
  if (what.format == FileFormat::kExclusive || what.format == FileFormat::kMidiFile) {
    out.error = "an exclusive or MIDI file, not a data file";
    return out;
  }
  out.kind = what.dataKind;
  if (!out.kind) {
    out.error = "no data file has " + std::to_string(bytes.size()) + " bytes";
    return out;
  }
  // loaded is set as soon as the length names a kind. A kind with no slice in the current mode
  // therefore counts as loaded but unchanged.
  out.loaded = true;
  const auto slice = sliceOf(*out.kind, edit);
  if (!slice || slice->length != bytes.size()) return out;  // no slice in this mode: done
  images.of(slice->image).overwrite(slice->offset, slice->offset + slice->length, bytes);
  out.changed = true;
  return out;
}

LoadOutcome loadByLength(Images& images, const EditContext& edit, const std::string& path) {
  LoadOutcome out;
  const auto length = fileLength(path);
  if (!length) {
    out.error = "no such file, or not a plain file";
    return out;
  }
  // The length is checked before reading, so a file of no known length is never read into memory.
  if (!kindByLength(*length)) {
    out.error = "no data file has " + std::to_string(*length) + " bytes";
    return out;
  }
  const ReadResult read = readWholeFile(path, *length);
  if (!read.bytes) {
    out.error = read.error;
    return out;
  }
  return loadBytesByLength(images, edit, *read.bytes);
}

std::string dataDialogTitle(DialogUse use, DataKind kind) {
  const std::string verb = use == DialogUse::kLoad ? "Load" : "Save";
  const std::string_view ext = dataKindDef(kind).extension;
  if (ext == "xv5") return verb + " All User " + std::string(kModelName) + " Data";
  const auto it = std::find_if(kTitleTexts.begin(), kTitleTexts.end(),
                               [&](const TitleText& t) { return t.extension == ext; });
  // Every extension except xv5 has a row in kTitleTexts, and xv5 has already returned above.
  return verb + " " + std::string(kModelName) + std::string(it->text);
}

std::string dataDialogFilter(DataKind kind) {
  const DataKindDef& def = dataKindDef(kind);
  const std::string ext(def.extension);
  // For a patch bank this gives "Patch Bank (*.xbt)|*.xbt|".
  return std::string(def.description) + " (*." + ext + ")|*." + ext + "|";
}

std::span<const DataWindowEntry> dataWindowEntries() {
  return kWindowEntries;
}

const std::string& DataFiles::rememberedPath(DataKind kind) const {
  return paths_[indexOf(kind)];
}

FileDialogSetup DataFiles::dialog(DialogUse use, DataKind kind) const {
  FileDialogSetup d;
  d.title = dataDialogTitle(use, kind);
  d.filter = dataDialogFilter(kind);
  d.defaultExtension = std::string(dataKindDef(kind).extension);
  d.fileName = rememberedPath(kind);
  d.mustExist = use == DialogUse::kLoad;
  d.confirmOverwrite = use == DialogUse::kSave;
  return d;
}

DataFiles::Outcome DataFiles::loadChosen(Images& images, const EditContext& edit, DataKind kind,
                                         const std::string& path) {
  // The remembered path changes only after a successful load, so a failed load keeps the previous
  // name for the next dialog.
  if (!loadByLength(images, edit, path).loaded) return {false, std::string(kFileNotLoaded)};
  paths_[indexOf(kind)] = path;
  return {true, {}};
}

DataFiles::Outcome DataFiles::saveChosen(const Images& images, const EditContext& edit,
                                         DataKind kind, const std::string& path) {
  const std::vector<Byte> bytes = sliceBytes(images, kind, edit);
  // A kind without a slice in this mode would write an empty file that no load recognises.
  const bool written = !bytes.empty() && writeFileAtomic(path, bytes).ok;
  if (!written) {
    // The message ends with the byte count, which is 0 when the kind has no slice in the current
    // mode.
    return {false, "Can't " + dataDialogTitle(DialogUse::kSave, kind) +
                       std::string(Session::LineBreak) + "(" + std::to_string(bytes.size()) + ")"};
  }
  paths_[indexOf(kind)] = path;
  return {true, {}};
}

std::optional<std::string> commandLinePath(std::string_view commandLine) {
  // A command line shorter than five characters is treated as no path.
  if (commandLine.size() < 5) return std::nullopt;
  // A command line starting with a quote loses its first and last characters.
  if (commandLine.front() == '"') {
    return std::string(commandLine.substr(1, commandLine.size() - 2));
  }
  return std::string(commandLine);
}

std::optional<StatusLoad> loadFromCommandLine(Images& images, const EditContext& edit,
                                              std::string_view commandLine) {
  auto path = commandLinePath(commandLine);
  if (!path) return std::nullopt;
  StatusLoad out{*path, loadByLength(images, edit, *path), *path, {}};
  if (!out.outcome.loaded) {
    const std::string br(Session::LineBreak);
    out.message = std::string(kFileNotLoaded) + br + *path + br + "(" + out.outcome.error + ")";
  }
  return out;
}

std::optional<StatusLoad> loadDroppedFiles(Images& images, const EditContext& edit,
                                           std::span<const std::string> paths) {
  if (paths.empty()) return std::nullopt;
  // Only the first dropped path is loaded, and the others are ignored.
  const std::string& path = paths.front();
  StatusLoad out{path, loadByLength(images, edit, path), {}, {}};
  out.statusText = path + (out.outcome.loaded ? " Loaded." : " Not Loaded.");
  return out;
}

}  // namespace quillon
