/*
 * Reads one exclusive file (.syx or .mid) into a throwaway scratch engine and picks out of it the
 * items one library kind can hold. importLibraryFile checks the length and reads the file, then
 * importLibraryItems splits it into messages, imports them into the scratch session's images and
 * hands the import report to the kind's collector: whole patches, each rhythm tone, or one effect
 * block per item. Whatever arrived only in part, and every patch or rhythm set a damaged data set
 * was meant for that received nothing, goes to notAdded; read and damage problems are gathered as
 * text lines, and a one-line summary closes the result.
 */
#include "files/library_import.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "device/image.h"
#include "device/names.h"
#include "device/scratch_engine.h"
#include "files/data_file.h"
#include "files/file_io.h"
#include "files/sysex_file.h"
#include "params/copy_paste.h"

namespace quillon {
namespace {

bool isPatchItem(ItemKind kind) {
  // User patches count as patches too; the same holds for rhythm sets below.
  return kind == ItemKind::kPatch || kind == ItemKind::kUserPatch;
}

bool isRhythmItem(ItemKind kind) {
  return kind == ItemKind::kRhythm || kind == ItemKind::kUserRhythm;
}

BlockId effectBlockOf(LibraryKind kind) {
  // Every kind other than MFX and chorus maps to reverb; only the three effect kinds reach this
  // call.
  return kind == LibraryKind::kMfx      ? BlockId::kMfx
         : kind == LibraryKind::kChorus ? BlockId::kChorus
                                        : BlockId::kReverb;
}

// "User Patch: 6 'Strings'": where the item sat and, when its common block arrived, its name.
std::string itemLabel(const Images& images, const ReceivedItem& r) {
  std::string text = describeItem(r.item.kind, r.item.index);
  // System items and items without a whole common block get only their place, since no name can be
  // read.
  if (r.item.kind == ItemKind::kSystem || !r.hasWhole(BlockId::kCommon)) return text;
  const BlockRef common{r.item.kind, r.item.index, BlockId::kCommon, 0};
  // The name is taken from the first 12 bytes of the common block.
  return text + " '" + editableName(readBlock(images, common, 0, 12)) + "'";
}

// The blocks a whole patch is made of: common and effects, then by its type (byte 13 of the
// common block) the tone mix table and four tones, or the split keys.
bool wholePatch(const Images& images, const ReceivedItem& r) {
  for (BlockId b : {BlockId::kCommon, BlockId::kMfx, BlockId::kChorus, BlockId::kReverb}) {
    if (!r.hasWhole(b)) return false;
  }
  const LibraryItem item = readItem(images, r.item.kind, r.item.index);
  // The item is read from the scratch images to learn its type before the type's blocks are
  // checked.
  if (isMultiPartial(item)) {
    const BlockDef* keys = findBlock(Layout::kPatch, BlockId::kSplitKey);
    // Each repeat of the split-key block must be whole, counted by the patch layout's block
    // definition.
    for (int k = 0; k < keys->count; ++k) {
      if (!r.hasWhole(BlockId::kSplitKey, k)) return false;
    }
    return true;
  }
  if (!r.hasWhole(BlockId::kTmt)) return false;
  const BlockDef* tones = findBlock(Layout::kPatch, BlockId::kTone);
  for (int t = 0; t < tones->count; ++t) {
    if (!r.hasWhole(BlockId::kTone, t)) return false;
  }
  return true;
}

std::string incomplete(const std::string& what) {
  return what + " is incomplete: not added";
}

void addPatches(const Images& images, const ImportReport& report, LibraryImport& out) {
  for (const ReceivedItem& r : report.received) {
    if (!isPatchItem(r.item.kind)) continue;
    if (wholePatch(images, r)) {
      // The whole item is taken from the scratch images, so the added patch holds what the file
      // carried.
      out.items.push_back(readItem(images, r.item.kind, r.item.index));
    } else {
      out.notAdded.push_back(incomplete(itemLabel(images, r)));
    }
  }
}

void addRhythmTones(const Images& images, const ImportReport& report, LibraryImport& out) {
  for (const ReceivedItem& r : report.received) {
    if (!isRhythmItem(r.item.kind)) continue;
    for (const ReceivedBlock& b : r.blocks) {
      if (b.block != BlockId::kRhythmTone) continue;
      const BlockRef tone{r.item.kind, r.item.index, b.block, b.repeat};
      if (b.whole) {
        // Each whole rhythm tone block is its own library item, the full block size long.
        out.items.push_back(readBlock(images, tone, 0, locate(tone)->size));
      } else {
        out.notAdded.push_back(
            incomplete(itemLabel(images, r) + " Tone " + std::to_string(b.repeat + 1)));
      }
    }
  }
}

void addEffects(const Images& images, const ImportReport& report, BlockId block,
                LibraryImport& out) {
  for (const ReceivedItem& r : report.received) {
    if (r.item.kind == ItemKind::kSystem) continue;
    // Only the first block of this kind in an item's list is looked at, so each item gives at most
    // one setting.
    const auto b = std::find_if(r.blocks.begin(), r.blocks.end(),
                                [&](const ReceivedBlock& x) { return x.block == block; });
    if (b == r.blocks.end()) continue;
    const BlockRef ref{r.item.kind, r.item.index, block, 0};
    const BlockDef* def = findBlock(itemDef(r.item.kind).layout, block);
    if (b->whole) {
      LibraryItem item = namedEffectItem(block, readBlock(images, ref, 0, def->size));
      // An empty result from namedEffectItem is dropped without a note in notAdded.
      if (!item.empty()) out.items.push_back(std::move(item));
    } else {
      out.notAdded.push_back(incomplete(itemLabel(images, r) + " " + std::string(def->name)));
    }
  }
}

// Patches and rhythm sets a damaged data set was meant for that received nothing else are
// incomplete too. (Which block such a set was for is not known, so effects are not named.)
void addUnreached(LibraryKind kind, const ImportReport& report, LibraryImport& out) {
  for (const SliceItem& item : report.incomplete) {
    // Effect kinds want no item here, so effect imports never get these notes.
    const bool wanted = kind == LibraryKind::kPatch        ? isPatchItem(item.kind)
                        : kind == LibraryKind::kRhythmTone ? isRhythmItem(item.kind)
                                                           : false;
    // An item that received anything has already been judged by the collectors and is not reported
    // twice.
    const bool reached = std::any_of(report.received.begin(), report.received.end(),
                                     [&](const ReceivedItem& r) { return r.item == item; });
    if (wanted && !reached) out.notAdded.push_back(incomplete(describeItem(item.kind, item.index)));
  }
}

std::string summaryOf(LibraryKind kind, const LibraryImport& out, std::string_view fileName) {
  const std::string file(fileName);
  if (out.items.empty()) {
    // libraryItemNoun with 2 gives the plural. No items and no notes give "x.syx holds no
    // patches."; no items but notes give "No patches from x.syx."
    return out.notAdded.empty() ? file + " holds no " + libraryItemNoun(kind, 2) + "."
                                : "No " + libraryItemNoun(kind, 2) + " from " + file + ".";
  }
  std::string text = groupedNumber(out.items.size()) + " " +
                     libraryItemNoun(kind, out.items.size()) + " from " + file;
  // Example: three items and one note give "3 patches from x.syx; 1 not added."
  if (!out.notAdded.empty()) text += "; " + groupedNumber(out.notAdded.size()) + " not added";
  return text + ".";
}

std::string tooLong(std::string_view fileName) {
  return std::string(fileName) + " is longer than " +
         std::to_string(kMaxExclusiveFile / (1024 * 1024)) +
         " MiB, more than any exclusive file of this module: it was not read.";
}

}  // namespace

FileDialogSetup importDialog() {
  return {
      "Import Sound Files", "Exclusive Files (*.syx *.mid)|*.syx;*.mid|", "syx", {}, true, false};
}

bool isImportPath(std::string_view path) {
  return hasExtension(path, "syx") || hasExtension(path, "mid");
}

std::string libraryItemNoun(LibraryKind kind, std::size_t count) {
  const bool one = count == 1;
  switch (kind) {
    case LibraryKind::kPatch:
      return one ? "patch" : "patches";
    case LibraryKind::kRhythmTone:
      return one ? "rhythm tone" : "rhythm tones";
    case LibraryKind::kMfx:
      return one ? "MFX setting" : "MFX settings";
    case LibraryKind::kChorus:
      return one ? "chorus setting" : "chorus settings";
    case LibraryKind::kReverb:
      break;
  }
  // Reverb, and any value outside the cases, gets the reverb nouns.
  return one ? "reverb setting" : "reverb settings";
}

LibraryImport importLibraryItems(LibraryKind kind, std::span<const Byte> bytes,
                                 std::string_view fileName) {
  LibraryImport out;
  // Bytes over the limit are not parsed at all; the result holds only the summary.
  if (bytes.size() > kMaxExclusiveFile) {
    out.summary = tooLong(fileName);
    return out;
  }
  const SplitMessages read = readSysexFile(bytes);
  // The scratch session is large; it lives on the heap only while the file is read.
  const auto scratch = std::make_unique<ScratchEngine>();
  const ImportReport report = importSysex(scratch->engine, read);
  const Images& images = scratch->session.images;
  switch (kind) {
    case LibraryKind::kPatch:
      addPatches(images, report, out);
      break;
    case LibraryKind::kRhythmTone:
      addRhythmTones(images, report, out);
      break;
    case LibraryKind::kMfx:
    case LibraryKind::kChorus:
    case LibraryKind::kReverb:
      addEffects(images, report, effectBlockOf(kind), out);
      break;
  }
  addUnreached(kind, report, out);
  // Problems of reading the file come first, then those of damaged data sets.
  for (const ProblemList* list : {&read.problems, &report.damaged}) {
    const auto lines = list->lines();
    out.problems.insert(out.problems.end(), lines.begin(), lines.end());
  }
  out.summary = summaryOf(kind, out, fileName);
  return out;
}

LibraryImport importLibraryFile(LibraryKind kind, const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  const auto length = fileLength(path);
  // The length is checked before reading so an oversize file is not read; when the length can't be
  // found, the read is still tried with the limit.
  if (length && *length > kMaxExclusiveFile) {
    LibraryImport out;
    out.summary = tooLong(name);
    return out;
  }
  const ReadResult read = readWholeFile(path, kMaxExclusiveFile);
  if (!read.bytes) {
    LibraryImport out;
    // This message names the full path; the others use only the file name.
    out.summary = "Can't read " + path + " (" + read.error + ").";
    return out;
  }
  return importLibraryItems(kind, *read.bytes, name);
}

}  // namespace quillon
