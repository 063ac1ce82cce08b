/*
 * Drives multi-effect, chorus and reverb editing of the block currently being edited, between the
 * windows, the stored image and the module. A user change goes through a Set or choose method that
 * shows the value and puts its bytes: they are always stored, and sent unless the session is
 * populating. Bytes from the module or the image go through ShowMfxData, ShowChorusData or
 * ShowReverbData, which store them as they came and then show each field within a Populate scope.
 * curMfxType_, curChorusType_ and curReverbType_ decide how later parameter rows are read, so a
 * type must be shown before its parameters, as the splits order them.
 */
#include "params/effect_editor.h"

#include <algorithm>
#include <vector>

#include "device/engine.h"
#include "device/image.h"
#include "params/chorus_reverb_slots.h"
#include "params/effect_block.h"
#include "params/param_editor.h"
#include "params/string_tables.h"

namespace quillon {
namespace {

bool between(int v, int lo, int hi) {
  return v >= lo && v <= hi;
}

// Clamps to a data byte's 0-127: 200 is stored as 127, -3 as 0.
Byte seven(int v) {
  return static_cast<Byte>(std::clamp(v, 0, 127));
}

// The block codes of the requests for the three effect blocks.
int blockCode(BlockId block) {
  // Any block other than kMfx or kChorus gets the reverb code; blockSize below falls back the same
  // way.
  return block == BlockId::kMfx ? 0x02 : block == BlockId::kChorus ? 0x04 : 0x06;
}

std::size_t blockSize(BlockId block) {
  return block == BlockId::kMfx      ? kMfxBlockSize
         : block == BlockId::kChorus ? kChorusBlockSize
                                     : kReverbBlockSize;
}

using Populate = ParamEditor::Populate;

}  // namespace

EffectEditor::EffectEditor(ParamEditor& door, Engine& engine)
    : door_(door), engine_(engine), session_(engine.session) {}

bool EffectEditor::open(WindowId window) const {
  return session_.windows.isOpen(window);
}

bool EffectEditor::populating() const {
  return session_.edit.Populating;
}

// True when the current mode's main window is open, but in performance mode only when
// `performance` is set. So in that mode the MFX level and output appear only through the MFX or
// mix window. A mode outside the three gives false.
bool EffectEditor::modeWindowOpen(bool performance) const {
  switch (session_.edit.EditMode) {
    case Mode::kPatch:
      return open(WindowId::F_Patch);
    case Mode::kRhythm:
      return open(WindowId::RR_Rhythm);
    case Mode::kPerformance:
      return performance && open(WindowId::D_Perform);
  }
  return false;
}

// In performance mode the MFX source comes from CurMfxSlot clamped to 0-2, so slot 5 reads
// MfxSource[2]; chorus and reverb have one source each. A part's sound is looked up only for a
// source above 0, as part source - 1. In patch and rhythm mode the source stays 0.
std::optional<BlockRef> EffectEditor::blockBeingEdited(BlockId block) const {
  const EditContext& e = session_.edit;
  int source = 0;
  if (e.EditMode == Mode::kPerformance) {
    if (block == BlockId::kMfx) {
      source = e.MfxSource[static_cast<std::size_t>(std::clamp(e.CurMfxSlot, 0, 2))];
    } else {
      source = block == BlockId::kChorus ? e.ChorusSource : e.ReverbSource;
    }
  }
  return effectBlockBeingEdited(e.EditMode, block, source,
                                source > 0 ? door_.partSoundAt(source - 1) : PartSound::kNone);
}

// show, store and send do nothing when no block is being edited, as for a source outside 0-32.
void EffectEditor::show(BlockId block, int offset, int value, std::string_view text) {
  if (const auto ref = blockBeingEdited(block)) door_.showValue(*ref, offset, value, text);
}

void EffectEditor::store(BlockId block, int offset, std::span<const Byte> bytes) {
  if (const auto ref = blockBeingEdited(block)) door_.writeBytes(*ref, offset, bytes);
}

void EffectEditor::send(BlockId block, int offset, std::span<const Byte> bytes) {
  if (const auto ref = blockBeingEdited(block)) door_.sendBytes(*ref, offset, bytes);
}

void EffectEditor::put(BlockId block, int offset, std::span<const Byte> bytes) {
  store(block, offset, bytes);
  // Bytes written while populating are stored but not sent back to the module.
  if (!populating()) send(block, offset, bytes);
}

void EffectEditor::putByte(BlockId block, int offset, int v) {
  const Byte byte[] = {seven(v)};
  put(block, offset, byte);
}

void EffectEditor::layout(TransferCode window, int type, int character) {
  session_.views().windowAction(action::EffectLayout{window, type, character});
}

void EffectEditor::ask(BlockId block, TransferCode state) {
  const auto ref = blockBeingEdited(block);
  // The operation starts before the request. If askBlock refuses, the operation is ended again so
  // none stays open. The request always asks for the whole block from offset 0.
  if (!ref || door_.moduleLacks(*ref)) return;
  engine_.exchange.startOperation(state);
  if (!engine_.exchange.askBlock(ref->kind, ref->index, blockCode(block), 0)) {
    engine_.exchange.endOperation();
  }
}

// ---------------------------------------------------------------------------------------------
// Multi-effect.

void EffectEditor::StoreMfx(int offset, std::span<const Byte> bytes) {
  store(BlockId::kMfx, offset, bytes);
}

void EffectEditor::SendMfx(int offset, std::span<const Byte> bytes) {
  send(BlockId::kMfx, offset, bytes);
}

void EffectEditor::showMfxPar(int t, int p, int v) {
  if (!open(effect_window::kMfx)) return;
  const auto edit = mfxParamEdit(catalogue_, t, p, v);
  // A parameter the catalogue lacks has no row to show it in.
  if (edit && edit->slot >= 0) {
    show(BlockId::kMfx, static_cast<int>(edit->offset), edit->value, edit->text);
  }
}

// An edit without a row is still stored and sent; showMfxPar only skips its display.
void EffectEditor::SetMfxPar(int t, int p, int v) {
  if (!open(effect_window::kMfx)) return;
  const auto edit = mfxParamEdit(catalogue_, t, p, v);
  if (!edit) return;
  showMfxPar(t, p, v);
  put(BlockId::kMfx, static_cast<int>(edit->offset), edit->bytes);
}

// Offsets 1-3 (levels) and 4 (output) are handed on. Offsets 5-12 alternate a source (odd) and a
// sense (even), where 70 shows as 6. Offsets 13-16 are destinations named by type t, and a value
// past the list shows as empty text.
void EffectEditor::showMfxCommon(int t, int o, int v) {
  if (between(o, 1, 3)) return ShowMfxLevel(o, v);
  if (o == 4) return ShowMfxOut(v);
  if (!between(o, 5, 16) || !open(effect_window::kMfx)) return;
  std::string text;
  if (o <= 12 && o % 2 == 1) {
    text = mfxSourceText(v);
  } else if (o <= 12) {
    text = std::to_string(v - 64);  // a sense, 1-127 around 64
  } else {
    const auto destinations = MfxDestTexts(t);
    if (between(v, 0, static_cast<int>(destinations.size()) - 1))
      text = destinations[static_cast<std::size_t>(v)];
  }
  show(BlockId::kMfx, o, v, text);
}

void EffectEditor::SetMfxCommon(int t, int o, int v) {
  // Offset 0, the type, is accepted: showMfxCommon shows nothing for it, but the byte is still
  // put.
  if (!between(o, 0, 16)) return;
  showMfxCommon(t, o, v);
  putByte(BlockId::kMfx, o, v);
}

void EffectEditor::ShowMfxType(int t) {
  // Set first, so parameters split after the type in the same run are read under it.
  curMfxType_ = t;
  // The MFX window is laid out here only while populating; a user's choice is laid out in
  // chooseMfxType.
  const bool window = open(effect_window::kMfx) && populating();
  const auto names = MfxTypeTexts();
  if (modeWindowOpen(true) || window) {
    show(
        BlockId::kMfx, 0, t,
        between(t, 0, kMfxTypeCount - 1) ? names[static_cast<std::size_t>(t)] : std::string_view());
  }
  if (window) layout(transfer::kEffectMfx, t);
  // The control destinations are named by the type: the same byte names another parameter.
  if (open(effect_window::kMfx)) {
    if (const auto ref = blockBeingEdited(BlockId::kMfx)) {
      // Offsets 13-16 as the image holds them, shown again under the new type's names.
      const auto bytes = readBlock(session_.images, *ref, 13, 4);
      for (std::size_t i = 0; i < bytes.size(); ++i)
        showMfxCommon(t, 13 + static_cast<int>(i), bytes[i]);
    }
  }
}

void EffectEditor::ShowMfxOut(int v) {
  if (modeWindowOpen(false) || open(effect_window::kMfx) || open(effect_window::kMix))
    show(BlockId::kMfx, 4, v, listText(TextList::kMfxOutTexts, v));
}

void EffectEditor::ShowMfxLevel(int o, int v) {
  if (!between(o, 1, 3)) return;
  if (modeWindowOpen(false) || open(effect_window::kMfx) || open(effect_window::kMix))
    show(BlockId::kMfx, o, v, std::to_string(v));
}

void EffectEditor::ShowMfxData(int start, std::span<const Byte> bytes) {
  // A negative start is dropped before anything is stored.
  if (start < 0) return;
  // Stored as the module sent it, whether the window is open or not: the fields below are
  // only shown, so a type, a level or a parameter without a row is never lost, and a value a
  // rule would show otherwise keeps the module's bytes.
  StoreMfx(start, bytes);
  Populate populating(session_);
  // Every field is shown, the mode window's included, even while the MFX window is closed.
  for (const EffectField& f : splitMfxData(static_cast<std::size_t>(start), bytes)) {
    switch (f.kind) {
      case EffectField::Kind::kType:
        ShowMfxType(f.value);
        break;
      case EffectField::Kind::kCommon:
        showMfxCommon(curMfxType_, static_cast<int>(f.offset), f.value);
        break;
      case EffectField::Kind::kParameter:
        showMfxPar(curMfxType_, f.param, f.value);
        break;
    }
  }
}

void EffectEditor::chooseMfxType(int t) {
  if (!between(t, 0, kMfxTypeCount - 1)) return;
  layout(transfer::kEffectMfx, t);
  ShowMfxType(t);
  // While populating, the choice is only laid out and shown; nothing is written or sent.
  if (populating()) return;
  SetMfxCommon(t, 0, t);
  const auto& defaults = defaults_[static_cast<std::size_t>(t)];
  // A type without defaults leaves the parameters as they are; otherwise its defaults are stored
  // and sent from offset 17, then shown.
  if (!defaults) return;
  StoreMfx(static_cast<int>(kMfxParamBase), *defaults);
  SendMfx(static_cast<int>(kMfxParamBase), *defaults);
  // The rows show the new type's values.
  Populate populating(session_);
  for (const EffectField& f : splitMfxData(kMfxParamBase, *defaults))
    showMfxPar(t, f.param, f.value);
}

// ---------------------------------------------------------------------------------------------
// Chorus.

void EffectEditor::StoreChorus(int offset, std::span<const Byte> bytes) {
  store(BlockId::kChorus, offset, bytes);
}

void EffectEditor::SendChorus(int offset, std::span<const Byte> bytes) {
  send(BlockId::kChorus, offset, bytes);
}

void EffectEditor::showChorusType(int v) {
  const bool window = open(effect_window::kChorus);
  // Unlike the MFX and reverb types, curChorusType_ is set only after showing and laying out.
  if (modeWindowOpen(true) || window)
    show(BlockId::kChorus, 0, v, listText(TextList::kChorusTypeTexts, v));
  if (window) layout(transfer::kEffectChorus, v);
  curChorusType_ = v;
}

void EffectEditor::showChorusCommon(int o, int v) {
  const bool window = open(effect_window::kChorus);
  switch (o) {
    case 1:
      if (modeWindowOpen(true) || window || open(effect_window::kMix))
        show(BlockId::kChorus, 1, v, std::to_string(v));
      break;
    case 2:
    case 3:
      // The chorus window marks its output panels itself when the user clicks them.
      if (modeWindowOpen(true) || (window && populating())) {
        show(BlockId::kChorus, o, v,
             listText(o == 2 ? TextList::kMfxOutTexts : TextList::kChorusSelectTexts, v));
      }
      break;
    default:
      break;
  }
}

void EffectEditor::SetChorusType(int v) {
  showChorusType(v);
  putByte(BlockId::kChorus, 0, v);
}

void EffectEditor::SetChorusLevel(int v) {
  showChorusCommon(1, v);
  putByte(BlockId::kChorus, 1, v);
}

void EffectEditor::SetChorusOut(int v) {
  showChorusCommon(2, v);
  putByte(BlockId::kChorus, 2, v);
}

void EffectEditor::SetChorusSelect(int v) {
  showChorusCommon(3, v);
  putByte(BlockId::kChorus, 3, v);
}

void EffectEditor::showChorusPar(int t, int s, int v) {
  // The row's value goes to the parameter the slot edits under the type the window shows.
  const EffectSlot* slot = chorusSlot(curChorusType_, s);
  if (slot == nullptr || !open(effect_window::kChorus)) return;
  show(BlockId::kChorus, static_cast<int>(chorusParamOffset(slot->param)), v,
       chorusSlotText(t, s, v));
}

void EffectEditor::SetChorusPar(int t, int s, int v) {
  if (!open(effect_window::kChorus) || !between(s, 0, kChorusSlots - 1)) return;
  const EffectSlot* slot = chorusSlot(curChorusType_, s);
  if (slot == nullptr) return;  // "OFF" has no rows
  showChorusPar(t, s, v);
  // The value goes out as four bytes: 15 as 08 00 00 0F.
  put(BlockId::kChorus, static_cast<int>(chorusParamOffset(slot->param)), encodeEffectValue(v));
}

void EffectEditor::ShowChorusData(int start, std::span<const Byte> bytes) {
  if (start < 0) return;
  // Stored as it came: the parameters no row shows (8 to 11) are kept too.
  StoreChorus(start, bytes);
  // With the chorus window closed, received chorus data is stored but nothing is shown, not even
  // the mode window's type and level.
  if (!open(effect_window::kChorus)) return;
  Populate populating(session_);
  for (const EffectField& f : splitChorusData(static_cast<std::size_t>(start), bytes)) {
    if (f.kind == EffectField::Kind::kType) {
      showChorusType(f.value);
    } else if (f.kind == EffectField::Kind::kCommon) {
      showChorusCommon(static_cast<int>(f.offset), f.value);
    } else if (const auto s = chorusSlotOfParam(curChorusType_, f.param)) {
      showChorusPar(curChorusType_, *s, f.value);
    }
  }
}

void EffectEditor::chooseChorusType(int t) {
  if (!between(t, 0, 2)) return;
  // The module answers with the type's values: an undo puts the old ones back.
  if (const auto ref = blockBeingEdited(BlockId::kChorus); ref && !populating()) {
    door_.answeredBy(*ref, 0, kChorusBlockSize);
  }
  // The type byte is stored and sent. Unless populating, the type's defaults then go out from
  // offset 4 without being stored, and the whole block is asked for.
  SetChorusType(t);
  if (populating()) return;
  SendChorus(static_cast<int>(kChorusParamBase), chorusTypeDefaults(t));
  ask(BlockId::kChorus, transfer::kEffectChorus);
}

// ---------------------------------------------------------------------------------------------
// Reverb.

void EffectEditor::StoreReverb(int offset, std::span<const Byte> bytes) {
  store(BlockId::kReverb, offset, bytes);
}

void EffectEditor::SendReverb(int offset, std::span<const Byte> bytes) {
  send(BlockId::kReverb, offset, bytes);
}

void EffectEditor::showReverbType(int v) {
  // Set before the display and layout; the layout starts at character 0.
  curReverbType_ = v;
  const bool window = open(effect_window::kReverb);
  if (modeWindowOpen(true) || window)
    show(BlockId::kReverb, 0, v, listText(TextList::kReverbTypeTexts, v));
  if (window) layout(transfer::kEffectReverb, v, 0);
}

void EffectEditor::showReverbCommon(int o, int v) {
  const bool window = open(effect_window::kReverb);
  if (o == 1 && (modeWindowOpen(true) || window || open(effect_window::kMix)))
    show(BlockId::kReverb, 1, v, std::to_string(v));
  // The output shows in the reverb window only while populating, like the chorus outputs.
  if (o == 2 && (modeWindowOpen(true) || (window && populating())))
    show(BlockId::kReverb, 2, v, listText(TextList::kMfxOutTexts, v));
}

void EffectEditor::SetReverbType(int v) {
  showReverbType(v);
  putByte(BlockId::kReverb, 0, v);
}

void EffectEditor::SetReverbLevel(int v) {
  showReverbCommon(1, v);
  putByte(BlockId::kReverb, 1, v);
}

void EffectEditor::SetReverbOut(int v) {
  showReverbCommon(2, v);
  putByte(BlockId::kReverb, 2, v);
}

void EffectEditor::showReverbPar(int t, int s, int v) {
  if (!open(effect_window::kReverb) || !between(s, 0, kReverbSlots - 1)) return;
  // Row 0 of type 1 is the character, answered with a new layout and no shown value. Otherwise
  // type 1 reads with text table 1 and every other type with table 2: type 3 row 2 sits at offset
  // 3 + 8 = 11.
  if (t == 1 && s == 0) {
    // The character list stands in this row: the window is laid out for the character.
    layout(transfer::kEffectReverb, t, v);
    return;
  }
  // "REVERB" has its own rows; every other type reads as the SRV types.
  show(BlockId::kReverb, static_cast<int>(reverbParamOffset(s)), v,
       reverbSlotText(t == 1 ? 1 : 2, s, v));
}

void EffectEditor::SetReverbPar(int t, int s, int v) {
  if (!open(effect_window::kReverb) || !between(s, 0, kReverbSlots - 1)) return;
  showReverbPar(t, s, v);
  // Stored and sent even for the character row, which showReverbPar only lays out.
  put(BlockId::kReverb, static_cast<int>(reverbParamOffset(s)), encodeEffectValue(v));
}

void EffectEditor::ShowReverbData(int start, std::span<const Byte> bytes) {
  if (start < 0) return;
  StoreReverb(start, bytes);  // as it came, parameters 10 to 19 included
  Populate populating(session_);
  // Shown even while the reverb window is closed, so the mode and mix windows follow.
  for (const EffectField& f : splitReverbData(static_cast<std::size_t>(start), bytes)) {
    if (f.kind == EffectField::Kind::kType) {
      showReverbType(f.value);
    } else if (f.kind == EffectField::Kind::kCommon) {
      showReverbCommon(static_cast<int>(f.offset), f.value);
    } else {
      showReverbPar(curReverbType_, f.param, f.value);  // rows 0-9; the rest have none
    }
  }
}

void EffectEditor::chooseReverbType(int t) {
  // While populating, nothing is marked or written. Unlike the chorus, no defaults are sent: the
  // type byte goes out and the block is asked for.
  if (!between(t, 0, 4) || populating()) return;
  if (const auto ref = blockBeingEdited(BlockId::kReverb))
    door_.answeredBy(*ref, 0, kReverbBlockSize);
  SetReverbType(t);  // "OFF" selects the first character with the layout
  ask(BlockId::kReverb, transfer::kEffectReverb);
}

void EffectEditor::chooseReverbCharacter(int c) {
  if (c < 0 || populating()) return;
  // The character is parameter 0 of the current type, stored and sent at offset 3.
  SetReverbPar(curReverbType_, 0, c);
}

// ---------------------------------------------------------------------------------------------
// The effect windows.

void EffectEditor::fillWindow(WindowId window) {
  // Reads the whole block as the image holds it; with no block being edited it returns an empty
  // run, which shows nothing.
  auto whole = [&](BlockId block) {
    const auto ref = blockBeingEdited(block);
    return ref ? readBlock(session_.images, *ref, 0, blockSize(block)) : std::vector<Byte>();
  };
  Populate populating(session_);
  if (window == effect_window::kMfx) {
    ShowMfxData(0, whole(BlockId::kMfx));
  } else if (window == effect_window::kChorus) {
    ShowChorusData(0, whole(BlockId::kChorus));
  } else if (window == effect_window::kReverb) {
    ShowReverbData(0, whole(BlockId::kReverb));
  } else if (window == effect_window::kMix) {
    // The mix window gets MFX offsets 1-4 and the chorus and reverb levels at offset 1. Each is
    // read only when the image returned enough bytes.
    const auto mfx = whole(BlockId::kMfx);
    for (int o = 1; o <= 4 && o < static_cast<int>(mfx.size()); ++o)
      showMfxCommon(curMfxType_, o, mfx[static_cast<std::size_t>(o)]);
    const auto chorus = whole(BlockId::kChorus);
    if (chorus.size() > 1) showChorusCommon(1, chorus[1]);
    const auto reverb = whole(BlockId::kReverb);
    if (reverb.size() > 1) showReverbCommon(1, reverb[1]);
  }
}

std::string EffectEditor::caption(WindowId window) const {
  // Windows other than the three effect windows have no caption.
  const std::string name = window == effect_window::kMfx      ? "MFX"
                           : window == effect_window::kChorus ? "Chorus"
                           : window == effect_window::kReverb ? "Reverb"
                                                              : "";
  if (name.empty()) return {};
  const EditContext& e = session_.edit;
  switch (e.EditMode) {
    case Mode::kPatch:
      return name + "-Patch";
    case Mode::kRhythm:
      return name + "-Rhythm";
    case Mode::kPerformance:
      break;
  }
  // In performance mode, MFX source 3 gives "MFX-Part 3 Source" and reverb source 0 gives
  // "Reverb-Performance".
  const int source = window == effect_window::kMfx
                         ? e.MfxSource[static_cast<std::size_t>(std::clamp(e.CurMfxSlot, 0, 2))]
                     : window == effect_window::kChorus ? e.ChorusSource
                                                        : e.ReverbSource;
  const bool mfx = window == effect_window::kMfx;
  if (source == 0) return name + (mfx ? "-Performance Source" : "-Performance");
  return name + "-Part " + std::to_string(source) + (mfx ? " Source" : "");
}

void EffectEditor::receive(BlockId block) {
  const TransferCode state = block == BlockId::kMfx      ? transfer::kEffectMfx
                             : block == BlockId::kChorus ? transfer::kEffectChorus
                                                         : transfer::kEffectReverb;
  // A block other than the three asks for nothing.
  if (block == BlockId::kMfx || block == BlockId::kChorus || block == BlockId::kReverb)
    ask(block, state);
}

void EffectEditor::askPartSounds() {
  // Parts beyond the module's count have no sound to tell.
  for (int part = 0; part < session_.partCount(); ++part) {
    engine_.exchange.ask(partialRequest({ItemKind::kPerformance, 0, BlockId::kPart, part}, 4, 3));
  }
}

// ---------------------------------------------------------------------------------------------
// Received blocks and changes.

void EffectEditor::blockArrived(const BlockRef& ref) {
  // Only the block currently edited is shown. It is read whole from the image and taken through
  // the same path as received data, which stores it again.
  if (ref != blockBeingEdited(ref.block)) return;
  const std::vector<Byte> block = readBlock(session_.images, ref, 0, blockSize(ref.block));
  if (ref.block == BlockId::kMfx) ShowMfxData(0, block);
  if (ref.block == BlockId::kChorus) ShowChorusData(0, block);
  if (ref.block == BlockId::kReverb) ShowReverbData(0, block);
}

bool EffectEditor::applyChange(const BlockRef& ref, std::size_t offset,
                               std::span<const Byte> data) {
  // False leaves a change for another block to the caller; the result is true even when the split
  // gives no field.
  if (ref != blockBeingEdited(ref.block)) return false;
  const int at = static_cast<int>(offset);
  if (ref.block == BlockId::kMfx) ShowMfxData(at, data);
  if (ref.block == BlockId::kChorus) ShowChorusData(at, data);
  if (ref.block == BlockId::kReverb) ShowReverbData(at, data);
  return true;
}

}  // namespace quillon
