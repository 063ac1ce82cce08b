/*
 * Copies and pastes whole items, single blocks and effect blocks between the images, the
 * clipboards and the module, and builds the labels and enabled states of the edit menus. Item copy
 * and paste through the operation window are queued. The queue functions store the kind in
 * session_.clips.copyKind and post a command to engine_.RPQ. The callbacks set in the constructor
 * later run copyItem or pasteItem with that stored kind. A copy fills the clipboard from the
 * images at once and then asks the module for the block. A paste checks size, the compare lock and
 * part presence, then writes the images inside one history gesture and sends to the module.
 */
#include "params/copy_paste.h"

#include <algorithm>
#include <vector>

#include "device/engine.h"
#include "device/names.h"
#include "device/requests.h"
#include "device/transmit_plan.h"
#include "params/effect_block.h"
#include "params/field_text.h"
#include "params/mfx_catalogue.h"
#include "params/param_editor.h"
#include "params/string_tables.h"

namespace quillon {
namespace {

// The first 12 characters of a clipboard's first item (the item's or rhythm tone's name), as
// a menu shows them: each "&" doubled so it is not taken for a mnemonic.
std::string clipName(const ClipSlot& slot) {
  std::string text;
  for (const char c : itemName(slot.front(), 12)) {
    text += c;
    // Example: "A&B" becomes "A&&B".
    if (c == '&') text += '&';
  }
  return text;
}

// True for performance, patch and rhythm; copyItem reads a user-bank row only for these kinds.
bool isOdd(CopyKind kind) {
  return kind == CopyKind::kPerformance || kind == CopyKind::kPatch || kind == CopyKind::kRhythm;
}

// Any block other than MFX and chorus gets the reverb clip size.
std::size_t effectClipSize(BlockId block) {
  return block == BlockId::kMfx      ? kMfxClipSize
         : block == BlockId::kChorus ? kChorusClipSize
                                     : kReverbClipSize;
}

}  // namespace

// Returns an empty item for a block other than the three effects, or when the byte count differs
// from that block's size. An MFX item is the type's name, the type byte, then the block from
// kMfxParamBase on, so the bytes between offset 1 and kMfxParamBase are left out. A chorus or
// reverb item is the type's name followed by the whole block.
std::vector<Byte> namedEffectItem(BlockId block, std::span<const Byte> bytes) {
  const std::size_t blockSize = block == BlockId::kMfx      ? kMfxBlockSize
                                : block == BlockId::kChorus ? kChorusBlockSize
                                : block == BlockId::kReverb ? kReverbBlockSize
                                                            : 0;
  if (blockSize == 0 || bytes.size() != blockSize) return {};
  const int type = bytes.front();
  std::vector<Byte> item;
  if (block == BlockId::kMfx) {
    const auto names = MfxTypeTexts();
    const std::string_view name =
        type < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(type)] : "";
    item = nameBytes(name, kEffectNameSize);
    item.push_back(bytes.front());
    item.insert(item.end(), bytes.begin() + static_cast<std::ptrdiff_t>(kMfxParamBase),
                bytes.end());
    return item;
  }
  const TextList list =
      block == BlockId::kChorus ? TextList::kChorusTypeTexts : TextList::kReverbTypeTexts;
  item = nameBytes(listText(list, type), kEffectNameSize);
  item.insert(item.end(), bytes.begin(), bytes.end());
  return item;
}

// Copy is always enabled. Paste needs a non-empty clipboard and a user bank. Send To Buffer
// follows paste, and Rename needs only a user bank.
EditMenu bankEditMenu(const Clipboards& clips, CopyKind kind, bool userBank) {
  EditMenu menu;
  menu.copy = {"&Copy", true, true};
  const ClipSlot* slot = clips.slot(layoutOf(kind), std::nullopt);
  const bool full = slot != nullptr && !slot->empty();
  menu.paste = {full ? "&Paste + Write " + clipName(*slot) : "&Paste + Write", true,
                full && userBank};
  menu.sendToBuffer = {"&Send To Buffer", true, menu.paste.enabled};
  menu.rename = {"&Rename", true, userBank};
  return menu;
}

// Paste is enabled whenever the clipboard for the kind's layout holds something. Send To Buffer
// and Rename stay disabled in the editor.
EditMenu editorEditMenu(const Clipboards& clips, CopyKind kind) {
  EditMenu menu;
  menu.copy = {"&Copy", true, true};
  const ClipSlot* slot = clips.slot(layoutOf(kind), std::nullopt);
  const bool full = slot != nullptr && !slot->empty();
  menu.paste = {full ? "&Paste " + clipName(*slot) : "&Paste", true, full};
  menu.sendToBuffer = {"&Send To Buffer", false, false};
  menu.rename = {"&Rename", false, false};
  return menu;
}

// The label names the block, and the effect blocks use blockLabel. Copy is enabled when the layout
// has a clipboard for the block; paste also needs that clipboard to be non-empty.
EditMenu blockEditMenu(const Clipboards& clips, Layout layout, BlockId block) {
  std::string what;
  switch (block) {
    case BlockId::kTone:
      what = "Tone";
      break;
    case BlockId::kTmt:
      what = "TMT";
      break;
    case BlockId::kPart:
      what = "Part";
      break;
    case BlockId::kRhythmTone:
      what = "Tone Key";
      break;
    case BlockId::kSplitKey:
      what = "Split Key";
      break;
    case BlockId::kMidiChannel:
      what = "MIDI";
      break;
    case BlockId::kCommon:
      what = "Common";
      break;
    default:  // the effect blocks
      what = blockLabel({ItemKind::kPerformance, 0, block, 0});
      break;
  }
  const ClipSlot* slot = clips.slot(layout, block);
  const bool full = slot != nullptr && !slot->empty();
  EditMenu menu;
  menu.copy = {"&Copy " + what, true, slot != nullptr};
  menu.paste = {"&Paste " + what, true, full};
  // The rhythm tone's paste names the copied tone.
  if (block == BlockId::kRhythmTone && full) menu.paste.text += " " + clipName(*slot);
  menu.sendToBuffer = {"", false, false};
  menu.rename = {"", false, false};
  return menu;
}

EditMenu effectEditMenu(const Clipboards& clips, BlockId block) {
  // An MFX menu adds no word to its labels, while chorus and reverb name themselves.
  const ClipSlot& slot = block == BlockId::kMfx      ? clips.MfxClip
                         : block == BlockId::kChorus ? clips.ChorusClip
                                                     : clips.ReverbClip;
  const std::string what = block == BlockId::kMfx      ? ""
                           : block == BlockId::kChorus ? " Chorus"
                                                       : " Reverb";
  EditMenu menu;
  menu.copy = {"&Copy" + what, true, true};
  menu.paste = {"&Paste" + what, true, !slot.empty()};
  menu.sendToBuffer = {"", false, false};
  menu.rename = {"", false, false};
  return menu;
}

CopyPaste::CopyPaste(ParamEditor& door, Engine& engine)
    : door_(door), engine_(engine), session_(engine.session) {
  // The stored copyKind is converted back here, so the kind in force when the queue runs the
  // command is the one stored last.
  engine_.RPQ.copy = [this](int row) { return copyItem(copyKindOf(session_.clips.copyKind), row); };
  engine_.RPQ.paste = [this](int) { return pasteItem(copyKindOf(session_.clips.copyKind)); };
}

CopyPaste::~CopyPaste() {
  // Clearing the callbacks leaves the queue holding nothing that points into this object once it
  // is destroyed.
  engine_.RPQ.copy = {};
  engine_.RPQ.paste = {};
}

void CopyPaste::status(const std::string& text) {
  session_.views().statusText(StatusTarget::kStatus, text);
}

bool CopyPaste::lacked(const BlockRef& ref) {
  if (!door_.moduleLacks(ref)) return false;
  // A performance block's repeat is its part; for an item of another kind, its index is the part.
  // The text counts from 1, so repeat 3 reads "no part 4".
  const int part = ref.kind == ItemKind::kPerformance ? ref.repeat : ref.index;
  status("The module has no part " + std::to_string(part + 1) + ".");
  return true;
}

// A compare lock on the block's edit area is checked first and reports its own reason. A block
// with no edit area is only checked for a missing part.
bool CopyPaste::refused(const BlockRef& ref) {
  if (const auto area = editAreaOf(ref)) {
    if (const std::string* why = door_.history().lockedBecause(*area)) {
      status(*why);
      return true;
    }
  }
  return lacked(ref);
}

// ---------------------------------------------------------------------------------------------
// Through the operation window.

void CopyPaste::queueCopy(CopyKind kind, int row) {
  if (kind == CopyKind::kNone) return;
  session_.clips.copyKind = static_cast<int>(kind);
  engine_.RPQ.SendDatas("C", row);
}

void CopyPaste::queuePaste(CopyKind kind) {
  if (kind == CopyKind::kNone) return;
  session_.clips.copyKind = static_cast<int>(kind);
  engine_.RPQ.SendDatas("P", 0);
}

void CopyPaste::queuePasteAndWrite(CopyKind kind, int row) {
  if (kind == CopyKind::kNone) return;
  session_.clips.copyKind = static_cast<int>(kind);
  engine_.RPQ.SendDatas("PW", row);
}

// ---------------------------------------------------------------------------------------------
// The operations.

std::optional<BlockRef> CopyPaste::editedBlock(Layout layout, BlockId block,
                                               std::optional<int> number) const {
  // A given number picks the repeat. Otherwise the tone, split key, rhythm key or part being
  // edited is used, and 0 for any other block. The system layout never yields a block, and neither
  // does a reference that cannot be located.
  const EditContext& e = session_.edit;
  int current = 0;
  switch (block) {
    case BlockId::kTone:
      current = e.CurTone;
      break;
    case BlockId::kSplitKey:
      current = e.CurSplitKey;
      break;
    case BlockId::kRhythmTone:
      current = e.CurRhythmKey;
      break;
    case BlockId::kPart:
      current = e.CurPart;
      break;
    default:
      break;
  }
  const int repeat = number.value_or(current);
  BlockRef ref;
  switch (layout) {
    case Layout::kPerformance:
      ref = ParamEditor::perfBlock(block, repeat);
      break;
    case Layout::kPatch:
      ref = door_.patchBlock(block, repeat);
      break;
    case Layout::kRhythm:
      ref = door_.rhythmBlock(block, repeat);
      break;
    case Layout::kSystem:
      return std::nullopt;
  }
  if (!locate(ref)) return std::nullopt;
  return ref;
}

bool CopyPaste::copyItem(CopyKind kind, int row) {
  if (kind == CopyKind::kNone) return false;
  const Layout layout = layoutOf(kind);
  const auto common = editedBlock(layout, BlockId::kCommon);
  ClipSlot* slot = session_.clips.slot(layout, std::nullopt);
  if (!common || slot == nullptr || lacked(*common)) return false;
  // What the images hold now; the module's answer replaces it.
  const ItemKind user = userKindOf(layout);
  // Only an item kind of the odd group, with a row inside the user bank's count, copies that
  // stored row. Anything else copies the item being edited.
  const bool userRow = isOdd(kind) && row >= 0 && row < itemDef(user).count;
  *slot = {userRow ? readItem(session_.images, user, row)
                   : readItem(session_.images, common->kind, common->index)};
  Exchange& exchange = engine_.exchange;
  exchange.startOperation(transfer::kCopyItem);
  // If the request cannot be sent, the operation is ended so it does not stay open, and the
  // clipboard keeps what the images held.
  if (!exchange.ask(requestForBlock(*common))) {
    exchange.endOperation();
    return false;
  }
  return true;
}

bool CopyPaste::pasteItem(CopyKind kind) {
  if (kind == CopyKind::kNone) return false;
  const Layout layout = layoutOf(kind);
  const ClipSlot* slot = session_.clips.slot(layout, std::nullopt);
  const auto common = editedBlock(layout, BlockId::kCommon);
  if (slot == nullptr || slot->empty() || !common) return false;
  // Only the clipboard's first item is pasted, and it must be exactly one item of the edited kind.
  const std::vector<Byte> item = slot->front();  // a librarian's clipboard: its first item
  if (item.size() != itemDef(common->kind).size || refused(*common)) return false;
  const WritePlan plan = itemPlan(common->kind, common->index, item, session_.partCount());
  if (plan.empty()) return false;
  // The gesture makes every block of the plan one undo step, named after the common block.
  EditHistory::Gesture step(door_.history(), "Paste " + blockLabel(*common));
  // The burst paces the blocks as one transfer.
  Session::Burst burst(session_);
  for (const PlannedBlock& b : plan) {
    door_.writeBytes(b.ref, 0, b.data);
    // The loop back shows the block in every window, as a received block.
    engine_.transmit.sendBlock(b.ref, 0, b.data, true);
  }
  return true;
}

// The whole paste-and-write runs in the transmit plan; only its result is passed back.
bool CopyPaste::pasteAndWrite(CopyKind kind, int row) {
  return engine_.transmit.pasteAndWrite(kind, row);
}

bool CopyPaste::copyBlock(Layout layout, BlockId block, std::optional<int> number) {
  const auto ref = editedBlock(layout, block, number);
  ClipSlot* slot = session_.clips.slot(layout, block);
  if (!ref || slot == nullptr || lacked(*ref)) return false;
  *slot = {readBlock(session_.images, *ref, 0, locate(*ref)->size)};
  Exchange& exchange = engine_.exchange;
  exchange.startOperation(transfer::kCopyBlock);
  if (!exchange.ask(requestForBlock(*ref))) {
    exchange.endOperation();
    return false;
  }
  return true;
}

bool CopyPaste::pasteBlock(Layout layout, BlockId block, std::optional<int> number) {
  const ClipSlot* slot = session_.clips.slot(layout, block);
  const auto ref = editedBlock(layout, block, number);
  if (slot == nullptr || slot->empty() || !ref) return false;
  const std::vector<Byte> data = slot->front();
  // A clipboard block of another size is refused, as is a locked area or a missing part.
  if (data.size() != locate(*ref)->size || refused(*ref)) return false;
  EditHistory::Gesture step(door_.history(), "Paste " + blockLabel(*ref));
  door_.writeBytes(*ref, 0, data);
  engine_.transmit.sendBlock(*ref, 0, data, true);
  return true;
}

bool CopyPaste::copyEffect(BlockId block) {
  if (block != BlockId::kMfx && block != BlockId::kChorus && block != BlockId::kReverb) {
    return false;
  }
  const auto ref = door_.effects().blockBeingEdited(block);
  const auto span = ref ? locate(*ref) : std::nullopt;
  if (!span) return false;
  // The clipboard gets the name-prefixed item, which pasteEffect checks against effectClipSize.
  std::vector<Byte> item = namedEffectItem(block, readBlock(session_.images, *ref, 0, span->size));
  if (item.empty()) return false;
  (block == BlockId::kMfx      ? session_.clips.MfxClip
   : block == BlockId::kChorus ? session_.clips.ChorusClip
                               : session_.clips.ReverbClip) = {std::move(item)};
  return true;
}

// The clipboard item must be exactly effectClipSize long, and its first kEffectNameSize bytes (the
// name) are skipped. Chorus and reverb blocks are written and sent whole. An MFX item is split at
// its type byte, matching how namedEffectItem packed it.
bool CopyPaste::pasteEffect(BlockId block) {
  if (block != BlockId::kMfx && block != BlockId::kChorus && block != BlockId::kReverb) {
    return false;
  }
  const ClipSlot& slot = block == BlockId::kMfx      ? session_.clips.MfxClip
                         : block == BlockId::kChorus ? session_.clips.ChorusClip
                                                     : session_.clips.ReverbClip;
  const auto ref = door_.effects().blockBeingEdited(block);
  if (slot.empty() || !ref || !locate(*ref)) return false;
  const std::vector<Byte> item = slot.front();
  if (item.size() != effectClipSize(block) || refused(*ref)) return false;
  const std::span<const Byte> data = std::span<const Byte>(item).subspan(kEffectNameSize);
  EditHistory::Gesture step(door_.history(), "Paste " + blockLabel(*ref));
  if (block == BlockId::kMfx) {
    // The type first: the module sets a type's own values when its type changes.
    EffectEditor& fx = door_.effects();
    fx.StoreMfx(0, data.first(1));
    fx.SendMfx(0, data.first(1));
    fx.StoreMfx(static_cast<int>(kMfxParamBase), data.subspan(1));
    fx.SendMfx(static_cast<int>(kMfxParamBase), data.subspan(1));
    // The windows show the block as it now stands, laid out for its type.
    fx.blockArrived(*ref);
    session_.views().blockArrived(*ref, Refresh::kBlock);
    return true;
  }
  door_.writeBytes(*ref, 0, data);
  engine_.transmit.sendBlock(*ref, 0, data, true);
  return true;
}

// Every step is checked before anything is written, so one bad step leaves the images and the
// module untouched. The bound test avoids overflow: with an item of 100 bytes, itemFrom 90 and
// length 20 fail, because 20 > 100 - 90.
bool CopyPaste::sendLibraryPlan(std::span<const SendStep> plan, std::span<const Byte> item) {
  using Via = SendStep::Via;
  struct Target {
    BlockRef ref;
    const SendStep* step;
  };
  std::vector<Target> targets;
  for (const SendStep& s : plan) {
    if (s.itemFrom > item.size() || s.length > item.size() - s.itemFrom) return false;
    std::optional<BlockRef> ref;
    if (s.via == Via::kBlockTransmit) {
      // A rhythm tone goes through the rhythm layout; any other block-transmit step goes through
      // the patch layout.
      const Layout layout = s.block == BlockId::kRhythmTone ? Layout::kRhythm : Layout::kPatch;
      ref = editedBlock(layout, s.block, s.repeat);
    } else {
      ref = door_.effects().blockBeingEdited(s.block);
    }
    const auto span = ref ? locate(*ref) : std::nullopt;
    if (!span || s.blockOffset + s.length > span->size || refused(*ref)) return false;
    targets.push_back({*ref, &s});
  }
  if (targets.empty()) return false;
  // The whole plan is one undo step, named after its first target.
  EditHistory::Gesture step(door_.history(), "Send " + blockLabel(targets.front().ref));
  Session::Burst burst(session_);
  EffectEditor& fx = door_.effects();
  for (const auto& [ref, s] : targets) {
    const auto data = item.subspan(s->itemFrom, s->length);
    const int offset = static_cast<int>(s->blockOffset);
    if (s->via == Via::kBlockTransmit) {
      door_.writeBytes(ref, offset, data);
      // The loop back shows the block in every window, as a received block.
      engine_.transmit.sendBlock(ref, s->blockOffset, data, true);
      continue;
    }
    switch (s->block) {
      case BlockId::kMfx:
        fx.StoreMfx(offset, data);
        fx.SendMfx(offset, data);
        break;
      case BlockId::kChorus:
        fx.StoreChorus(offset, data);
        fx.SendChorus(offset, data);
        break;
      // Any effect step other than MFX and chorus goes to the reverb block.
      default:
        fx.StoreReverb(offset, data);
        fx.SendReverb(offset, data);
        break;
    }
  }
  // The effect windows show the blocks as they now stand, laid out for their types.
  for (const auto& [ref, s] : targets) {
    // Effect blocks are redrawn only after every step is written, so each is laid out for the type
    // it ends with.
    if (s->via != Via::kEffectSet) continue;
    fx.blockArrived(ref);
    session_.views().blockArrived(ref, Refresh::kBlock);
  }
  return true;
}

}  // namespace quillon
