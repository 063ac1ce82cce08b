/*
 * Holds the five librarian kinds' data tables and builds each kind's window texts and Send plans
 * from them. libraryKindDef indexes kKinds by the enum's value, so the table's rows must stay in
 * LibraryKind's order. sendPlan first checks that the item has the kind's exact size and that the
 * action is on the kind's menu. It then hands patches to patchPlan, which turns an action into
 * SendSteps through the patch layout's block table. Rhythm tones and effects get fixed steps built
 * in place, each naming a range of item bytes and where in the edited sound it goes.
 */
#include "files/library_kinds.h"

#include <algorithm>
#include <array>

namespace quillon {
namespace {

// Rows in enum order, since libraryKindDef uses the enum value as the index: kMfx is value 2, so
// row 2 gives its 209-byte items with 80 name bytes. Columns: window, caption, extension, item
// size, name size, list file.
constexpr std::array<LibraryKindDef, 5> kKinds{{
    {LibraryKind::kPatch, "Lib_Ptch", "Patch Library", "xpl", 2004, 12, "pch_lib.ini"},
    {LibraryKind::kRhythmTone, "Lib_Rhm", "Rhythm Tone Library", "xrl", 193, 12, "rhm_lib.ini"},
    {LibraryKind::kMfx, "Lib_MFX", "MFX Library", "mfx", 209, 80, "mfx_lib.ini"},
    {LibraryKind::kChorus, "Lib_Chorus", "Chorus Library", "cho", 132, 80, "chr_lib.ini"},
    {LibraryKind::kReverb, "Lib_Rev", "Reverb Library", "rvb", 163, 80, "rev_lib.ini"},
}};

// Put into the Save As dialog title by librarySaveAsTitle.
constexpr std::string_view kModelName = "XV-5080";

// Top-to-bottom order of the patch Send menu; sendEntryShown hides "Split Keys" or "Send Tone" by
// the item's patch type, so both stay listed here.
constexpr std::array<SendMenuEntry, 8> kPatchMenu{{
    {"Send Patch Common", SendAction::kPatchCommon},
    {"Send MFX", SendAction::kPatchMfx},
    {"Send Chorus", SendAction::kPatchChorus},
    {"Send Reverb", SendAction::kPatchReverb},
    {"Send Tone Matrix", SendAction::kToneMatrix},
    {"Send Tone", SendAction::kTone},
    {"Split Keys", SendAction::kSplitKeys},
    {"Send Whole Patch", SendAction::kWholePatch},
}};
// The "{key}" field is replaced by sendCaption with the current rhythm key's name.
constexpr std::array<SendMenuEntry, 1> kRhythmMenu{{
    {"&Send to {key} Tone Key", SendAction::kRhythmTone},
}};
constexpr std::array<SendMenuEntry, 1> kMfxMenu{{{"Send MFX", SendAction::kEffectMfx}}};
constexpr std::array<SendMenuEntry, 1> kChorusMenu{{{"Send Chorus", SendAction::kEffectChorus}}};
constexpr std::array<SendMenuEntry, 1> kReverbMenu{{{"Send Reverb", SendAction::kEffectReverb}}};

// Entry i of each list stands for tone i, passed to sendPlan as toneFrom (source list) or toneTo
// (target list), 0-3.
constexpr std::array<std::string_view, 4> kToneSources{"Tone 1 to", "Tone 2 to", "Tone 3 to",
                                                       "Tone 4 to"};
constexpr std::array<std::string_view, 4> kToneTargets{"Tone &1", "Tone &2", "Tone &3", "Tone &4"};

constexpr std::string_view kKeyField = "{key}";
// Offset of the patch type in a patch item, read by isMultiPartial.
constexpr std::size_t kPatchTypeByte = 13;
constexpr std::size_t kEffectNameSize = 80;       // effect items: 80 name bytes, then the effect
// Block offset of the second MFX step; the item holds the type at byte 80 and the 128 parameters
// from byte 81, so 80 + 1 + 128 = 209 bytes, the MFX item size.
constexpr std::size_t kMfxParametersOffset = 17;  // where the 128 MFX parameters sit in the block
constexpr std::size_t kMfxParameterCount = 128;

// Which action sends which patch block, so a patch plan is built from the layout table.
struct PatchBlockAction {
  SendAction action;
  BlockId block;
};
// Actions that send exactly one patch block, repeat 0; kTone, kSplitKeys and kWholePatch are not
// here and are built by hand in patchPlan.
constexpr std::array<PatchBlockAction, 5> kPatchBlockActions{{
    {SendAction::kPatchCommon, BlockId::kCommon},
    {SendAction::kPatchMfx, BlockId::kMfx},
    {SendAction::kPatchChorus, BlockId::kChorus},
    {SendAction::kPatchReverb, BlockId::kReverb},
    {SendAction::kToneMatrix, BlockId::kTmt},
}};

// A whole patch block repeat, item bytes at the block's own offset.
void addPatchBlock(std::vector<SendStep>& plan, BlockId block, int repeat, int into) {
  // When the block is not in the patch layout or the repeat has no offset, no step is added and
  // the plan just lacks it.
  const BlockDef* def = findBlock(Layout::kPatch, block);
  const auto from = blockOffset(Layout::kPatch, block, repeat);
  if (def == nullptr || !from) return;
  // The step copies def->size item bytes, starting at the source repeat's offset, into repeat
  // `into` of the edited patch from block offset 0.
  plan.push_back({SendStep::Via::kBlockTransmit, block, into, 0, *from, def->size});
}

// Every split key repeat goes to the same repeat of the edited patch, in repeat order.
void addSplitKeys(std::vector<SendStep>& plan) {
  const BlockDef* keys = findBlock(Layout::kPatch, BlockId::kSplitKey);
  for (int k = 0; k < keys->count; ++k) addPatchBlock(plan, BlockId::kSplitKey, k, k);
}

// Builds a patch item's steps. A single-block action matches one row of kPatchBlockActions and
// yields one step; the three other patch actions are handled below, and any other action yields an
// empty plan.
std::vector<SendStep> patchPlan(SendAction action, std::span<const Byte> item, int toneFrom,
                                int toneTo) {
  std::vector<SendStep> plan;
  for (const PatchBlockAction& a : kPatchBlockActions) {
    if (a.action == action) addPatchBlock(plan, a.block, 0, 0);
  }
  if (action == SendAction::kTone) {
    // A tone index outside 0-3 gives an empty plan rather than a partial one.
    if (toneFrom < 0 || toneFrom > 3 || toneTo < 0 || toneTo > 3) return {};
    addPatchBlock(plan, BlockId::kTone, toneFrom, toneTo);
  } else if (action == SendAction::kSplitKeys) {
    addSplitKeys(plan);
  } else if (action == SendAction::kWholePatch) {
    // A whole patch sends common, MFX, chorus and reverb first, then the type-specific blocks.
    for (BlockId b : {BlockId::kCommon, BlockId::kMfx, BlockId::kChorus, BlockId::kReverb}) {
      addPatchBlock(plan, b, 0, 0);
    }
    // For example, item[13] == 1 sends the split keys; any other type sends the tone mix table and
    // tones 1-4, each into the same tone number.
    if (isMultiPartial(item)) {
      addSplitKeys(plan);
    } else {
      addPatchBlock(plan, BlockId::kTmt, 0, 0);
      for (int t = 0; t < 4; ++t) addPatchBlock(plan, BlockId::kTone, t, t);
    }
  }
  return plan;
}

}  // namespace

std::span<const LibraryKindDef> libraryKinds() {
  return kKinds;
}

// No range check: the kind must be one of the five enumerators.
const LibraryKindDef& libraryKindDef(LibraryKind kind) {
  return kKinds[static_cast<std::size_t>(kind)];
}

// Each filter pair ends with '|', so several filters can be joined into one string.
std::string libraryFilter(LibraryKind kind) {
  const LibraryKindDef& k = libraryKindDef(kind);
  const std::string ext(k.extension);
  return std::string(k.caption) + " (*." + ext + ")|*." + ext + "|";
}

std::string libraryLoadEntry(LibraryKind kind) {
  return "&Load " + std::string(libraryKindDef(kind).caption) + " File";
}

std::string librarySaveEntry(LibraryKind kind) {
  return "&Save " + std::string(libraryKindDef(kind).caption) + " File";
}

std::string librarySaveAsEntry(LibraryKind kind) {
  return "Save " + std::string(libraryKindDef(kind).caption) + " &File As...";
}

std::string librarySaveAsTitle(LibraryKind kind) {
  return "Save " + std::string(kModelName) + " " + std::string(libraryKindDef(kind).caption) +
         " File";
}

std::string newLibraryFileName(LibraryKind kind) {
  const LibraryKindDef& k = libraryKindDef(kind);
  return "New " + std::string(k.caption) + "." + std::string(k.extension);
}

// Every enumerator has a case; the empty span after the switch is only for a value outside the
// enum.
std::span<const SendMenuEntry> sendMenu(LibraryKind kind) {
  switch (kind) {
    case LibraryKind::kPatch:
      return kPatchMenu;
    case LibraryKind::kRhythmTone:
      return kRhythmMenu;
    case LibraryKind::kMfx:
      return kMfxMenu;
    case LibraryKind::kChorus:
      return kChorusMenu;
    case LibraryKind::kReverb:
      return kReverbMenu;
  }
  return {};
}

std::span<const std::string_view> sendToneSourceCaptions() {
  return kToneSources;
}

std::span<const std::string_view> sendToneTargetCaptions() {
  return kToneTargets;
}

// Only the first "{key}" is replaced; a caption without it comes back unchanged.
std::string sendCaption(const SendMenuEntry& entry, std::string_view keyName) {
  std::string text(entry.caption);
  if (const auto at = text.find(kKeyField); at != std::string::npos) {
    text.replace(at, kKeyField.size(), keyName);
  }
  return text;
}

bool isMultiPartial(std::span<const Byte> patchItem) {
  // The size test keeps a short item from being read past its end; an item of 13 bytes or fewer
  // counts as a four-tone patch.
  return patchItem.size() > kPatchTypeByte && patchItem[kPatchTypeByte] == 1;
}

// Both patch-type entries depend on the same byte, so exactly one of "Split Keys" and "Send Tone"
// shows for any patch item.
bool sendEntryShown(const SendMenuEntry& entry, std::span<const Byte> item) {
  if (entry.action == SendAction::kSplitKeys) return isMultiPartial(item);
  if (entry.action == SendAction::kTone) return !isMultiPartial(item);
  return true;
}

std::vector<SendStep> sendPlan(LibraryKind kind, SendAction action, std::span<const Byte> item,
                               int toneFrom, int toneTo, int rhythmKey) {
  const LibraryKindDef& def = libraryKindDef(kind);
  const auto menu = sendMenu(kind);
  // The action must be on this kind's menu, so for example kTone with the rhythm kind gives an
  // empty plan.
  const bool ours = std::any_of(menu.begin(), menu.end(),
                                [&](const SendMenuEntry& e) { return e.action == action; });
  // The size must match exactly: a patch item must be 2004 bytes and an MFX item 209 bytes.
  if (item.size() != def.LibItemSize || !ours) return {};
  using Via = SendStep::Via;
  switch (kind) {
    case LibraryKind::kPatch:
      return patchPlan(action, item, toneFrom, toneTo);
    case LibraryKind::kRhythmTone: {
      const BlockDef* tone = findBlock(Layout::kRhythm, BlockId::kRhythmTone);
      // The key is checked against the rhythm layout's repeat count, not a fixed 88.
      if (rhythmKey < 0 || rhythmKey >= tone->count) return {};
      // The whole item, from byte 0, becomes rhythm tone block repeat rhythmKey.
      return {{Via::kBlockTransmit, BlockId::kRhythmTone, rhythmKey, 0, 0, tone->size}};
    }
    case LibraryKind::kMfx:
      // The type first: setting it resets the parameters, which then follow.
      return {{Via::kEffectSet, BlockId::kMfx, 0, 0, kEffectNameSize, 1},
              {Via::kEffectSet, BlockId::kMfx, 0, kMfxParametersOffset, kEffectNameSize + 1,
               kMfxParameterCount}};
    // The effect bytes after the 80 name bytes go to block offset 0: 132 - 80 = 52 bytes for
    // chorus and, below, 163 - 80 = 83 bytes for reverb.
    case LibraryKind::kChorus:
      return {{Via::kEffectSet, BlockId::kChorus, 0, 0, kEffectNameSize,
               def.LibItemSize - kEffectNameSize}};
    case LibraryKind::kReverb:
      return {{Via::kEffectSet, BlockId::kReverb, 0, 0, kEffectNameSize,
               def.LibItemSize - kEffectNameSize}};
  }
  // Reached only for a kind outside the enum.
  return {};
}

}  // namespace quillon
