/*
 * Turns the bytes of a parameter block into the names and value texts people read. fieldAt decides
 * how bytes group into fields: effect blocks have one-byte common fields before their parameter
 * base and four-byte parameters after it, system common joins a few bytes into one value, and
 * other blocks follow the parameter tables' rows. fieldsIn walks a byte range through fieldAt.
 * fieldName puts blockLabel before a name from the MFX catalogue, the chorus and reverb slot
 * tables or the parameter tables. fieldValue decodes the field's bytes and asks the matching text
 * table, falling back to the plain number whenever no text is found.
 */
#include "params/field_text.h"

#include <algorithm>

#include "device/identity.h"
#include "device/names.h"
#include "device/system_data.h"
#include "params/chorus_reverb_slots.h"
#include "params/effect_block.h"
#include "params/param_tables.h"

namespace quillon {

namespace {

// Effect blocks take their fields from paramBase and their texts from the catalogue and slot
// tables instead of the parameter tables.
bool isEffect(BlockId b) {
  return b == BlockId::kMfx || b == BlockId::kChorus || b == BlockId::kReverb;
}

// Where an effect block's four-byte type parameters start.
std::size_t paramBase(BlockId b) {
  // Any block that is neither MFX nor chorus gets the reverb base, so only effect blocks should be
  // passed.
  return b == BlockId::kMfx      ? kMfxParamBase
         : b == BlockId::kChorus ? kChorusParamBase
                                 : kReverbParamBase;
}

// A block that locate cannot find counts as size 0, so fieldsIn gives no fields for it.
std::size_t sizeOf(const BlockRef& ref) {
  const auto span = locate(ref);
  return span ? span->size : 0;
}

std::string number(int v) {
  return std::to_string(v);
}

// Offsets past the block's end read as 0, so a short block still yields a type and a value.
int byteAt(std::span<const Byte> block, std::size_t offset) {
  return offset < block.size() ? block[offset] : 0;
}

// The field's bytes, cut at the block's end: a field starting beyond it gives an empty span, and
// one running over gives only what is present, e.g. offset 10 with size 4 in a 12-byte block gives
// 2 bytes.
std::span<const Byte> bytesOf(std::span<const Byte> block, const ParamField& f) {
  if (f.offset >= block.size()) return {};
  return block.subspan(f.offset, std::min(f.size, block.size() - f.offset));
}

// MFX names come from the catalogue by parameter number, chorus names through the slot that shows
// the parameter, and reverb names from the slot indexed by the parameter number itself. Anything
// unnamed reads "Parameter n" counting from 1, e.g. p = 5 gives "Parameter 6".
std::string effectParamName(BlockId b, int type, int p, const MfxCatalogue& catalogue) {
  if (b == BlockId::kMfx) {
    if (const MfxParam* param = catalogue.param(type, p)) return param->label;
  } else if (b == BlockId::kChorus) {
    if (const auto s = chorusSlotOfParam(type, p)) {
      if (const EffectSlot* slot = chorusSlot(type, *s); slot != nullptr && !slot->label.empty())
        return std::string(slot->label);
    }
  } else if (const EffectSlot* slot = reverbSlot(type, p)) {
    return slot->label.empty() ? std::string("Character") : std::string(slot->label);
  }
  return "Parameter " + number(p + 1);
}

std::string effectCommonName(BlockId b, std::size_t o) {
  if (o == 0) return "Type";
  if (b == BlockId::kMfx) {
    static constexpr const char* kNames[] = {"Type", "Dry Send", "Chorus Send", "Reverb Send",
                                             "Output Assign"};
    if (o <= 4) return kNames[o];
    // Offsets 5-12 alternate in pairs: 5 is "Control Source 1", 6 "Control Sense 1", 11 "Control
    // Source 4", 12 "Control Sense 4".
    if (o <= 12) {
      return std::string(o % 2 == 1 ? "Control Source " : "Control Sense ") +
             number(static_cast<int>(o - 5) / 2 + 1);
    }
    // From offset 13 on, destinations count from 1: offset 13 reads "Control Destination 1".
    return "Control Destination " + number(static_cast<int>(o) - 12);
  }
  // For chorus and reverb, offset 1 is the level, 2 the output assign, and every later one-byte
  // offset reads as the output select.
  if (o == 1) return "Level";
  if (o == 2) return "Output Assign";
  return "Output Select";
}

std::string effectValue(BlockId b, const ParamField& f, std::span<const Byte> block,
                        const MfxCatalogue& catalogue) {
  // The type byte at offset 0 decides which table interprets every other field of the block.
  const int type = byteAt(block, 0);
  const auto bytes = bytesOf(block, f);
  // Only a four-byte field with all four bytes present is decoded as a type parameter; a cut-off
  // one falls through to the one-byte path below and shows its first byte.
  if (f.size == 4 && bytes.size() == 4) {
    const int v = decodeEffectValue(std::span<const Byte, 4>(bytes.data(), 4));
    // The parameter number counts four-byte steps from the base, e.g. an offset 8 past the base is
    // parameter 2.
    const int p = static_cast<int>((f.offset - paramBase(b)) / 4);
    std::string text;
    if (b == BlockId::kMfx) {
      text = mfxParamText(catalogue, type, p, v);
    } else if (b == BlockId::kChorus) {
      if (const auto s = chorusSlotOfParam(type, p)) text = chorusSlotText(type, *s, v);
    } else if (p < kReverbSlots) {
      text = reverbSlotText(type, p, v);
    }
    return text.empty() ? number(v) : text;
  }
  const int v = byteAt(block, f.offset);
  const std::size_t o = f.offset;
  std::string_view text;
  std::string own;
  // Offset 0 is the type: MFX names come from the type list, bounded by its size; chorus and
  // reverb names from their text lists.
  if (o == 0) {
    if (b == BlockId::kMfx) {
      const auto names = MfxTypeTexts();
      if (v < static_cast<int>(names.size())) text = names[static_cast<std::size_t>(v)];
    } else {
      text = listText(
          b == BlockId::kChorus ? TextList::kChorusTypeTexts : TextList::kReverbTypeTexts, v);
    }
  } else if ((b == BlockId::kMfx && o == 4) || (b != BlockId::kMfx && o == 2)) {
    text = listText(TextList::kMfxOutTexts, v);
  } else if (b == BlockId::kChorus && o == 3) {
    text = listText(TextList::kChorusSelectTexts, v);
  } else if (b == BlockId::kMfx && o >= 5 && o <= 12) {
    // Odd offsets 5-11 are sources; even ones are senses stored centred at 64, so a byte of 70
    // reads "6" and 58 reads "-6".
    own = o % 2 == 1 ? mfxSourceText(v) : number(v - 64);
  } else if (b == BlockId::kMfx && o >= 13) {
    // Destination names depend on the type, so the list is fetched for the type byte read at the
    // top.
    const auto destinations = MfxDestTexts(type);
    if (v < static_cast<int>(destinations.size())) text = destinations[static_cast<std::size_t>(v)];
  }
  // A built text is returned as it is; an empty one, such as a source past the list, goes on to
  // the number fallback.
  if (!own.empty()) return own;
  // Type names are padded on the left for the type list.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return text.empty() ? number(v) : std::string(text);
}

std::string systemValue(const BlockRef& ref, const ParamField& f, std::span<const Byte> block) {
  const auto bytes = bytesOf(block, f);
  int v = 0;
  // Multi-byte system values are packed four bits per byte, high nibble first: bytes 0x04 0x00
  // 0x00 0x00 give 0x4000 = 16384. A one-byte field keeps its whole byte.
  for (Byte b : bytes) v = v * 16 + (bytes.size() > 1 ? (b & 0x0F) : b);
  const int o = static_cast<int>(f.offset);
  // Every system block other than setup and system common is read with the EQ texts.
  std::optional<std::string> text = ref.block == BlockId::kSetup          ? setupText(o, v)
                                    : ref.block == BlockId::kSystemCommon ? systemCommonText(o, v)
                                                                          : systemEqText(o, v);
  return text && !text->empty() ? *text : number(v);
}

}  // namespace

ParamField fieldAt(const BlockRef& ref, std::size_t offset) {
  if (isEffect(ref.block)) {
    const std::size_t base = paramBase(ref.block);
    // Effect bytes before the parameter base are one-byte common fields; after it they snap to
    // four-byte groups, e.g. base + 6 gives the field starting at base + 4 with size 4.
    if (offset < base) return {offset, 1};
    return {base + (offset - base) / 4 * 4, 4};
  }
  if (ref.kind == ItemKind::kSystem) {
    // System common's first four bytes form one master-tune field, and bytes 31 and 32 form one
    // two-byte field, so either of those offsets gives the same field.
    if (ref.block == BlockId::kSystemCommon && offset < 4) return {0, 4};  // master tune
    if (ref.block == BlockId::kSystemCommon && (offset == 31 || offset == 32)) return {31, 2};
    return {offset, 1};
  }
  // Other blocks use the table row covering the offset, which may start before it; bytes no row
  // covers stand alone.
  if (const ParamTable* t = paramTable(ref)) {
    if (const ParamRow* row = t->rowAt(offset)) {
      return {row->offset, static_cast<std::size_t>(row->size())};
    }
  }
  return {offset, 1};
}

std::vector<ParamField> fieldsIn(const BlockRef& ref, std::size_t offset, std::size_t length) {
  std::vector<ParamField> out;
  // The range is clipped to the block's size, so a length running past the end yields only the
  // fields inside it.
  const std::size_t end = std::min(offset + length, sizeOf(ref));
  for (std::size_t at = offset; at < end;) {
    const ParamField f = fieldAt(ref, at);
    out.push_back(f);
    // Jumping past the whole field lists a four-byte field once even when several of its bytes
    // fall in the range; taking at least at + 1 keeps the walk moving.
    at = std::max(at + 1, f.offset + f.size);
  }
  return out;
}

std::string blockLabel(const BlockRef& ref) {
  std::string item;
  // Patches and rhythm sets get a "Part n " prefix unless they are the temporary item; a user
  // kind's description, set next, takes the place of any part prefix.
  const bool part = (ref.kind == ItemKind::kPatch || ref.kind == ItemKind::kRhythm) &&
                    ref.index != kTemporaryIndex;
  if (part) item = "Part " + number(ref.index + 1) + " ";
  if (isUserKind(ref.kind)) item = describeItem(ref.kind, ref.index) + " ";
  // Split keys and rhythm keys name a note, with repeat 0 as note 21, so repeat 39 asks noteName
  // for 60.
  const std::string key = ref.block == BlockId::kSplitKey || ref.block == BlockId::kRhythmTone
                              ? noteName(ref.repeat + 21)
                              : std::string();
  switch (ref.block) {
    // Setup and the system blocks carry no item prefix.
    case BlockId::kSetup:
      return "Setup";
    case BlockId::kSystemCommon:
      return "System";
    case BlockId::kSystemEq:
      return "System EQ";
    case BlockId::kCommon: {
      // The common block is named after the item's layout: performance, patch, or else rhythm.
      const Layout layout = itemDef(ref.kind).layout;
      if (layout == Layout::kPerformance) return item + "Performance";
      return item + (layout == Layout::kPatch ? "Patch" : "Rhythm");
    }
    case BlockId::kMfx:
      return item + "MFX";
    case BlockId::kChorus:
      return item + "Chorus";
    case BlockId::kReverb:
      return item + "Reverb";
    case BlockId::kTmt:
      return item + "TMT";
    case BlockId::kTone:
      return item + "Tone " + number(ref.repeat + 1);
    case BlockId::kSplitKey:
      return item + "Split Key " + key;
    case BlockId::kMidiChannel:
      return item + "MIDI " + number(ref.repeat + 1);
    case BlockId::kPart:
      return item + "Part " + number(ref.repeat + 1);
    case BlockId::kRhythmTone:
      return item + "Key " + key;
  }
  return item;
}

std::string fieldName(const BlockRef& ref, const ParamField& field, std::span<const Byte> block,
                      const MfxCatalogue& catalogue) {
  const std::string label = blockLabel(ref);
  std::string name;
  // Four-byte effect fields are type parameters, named through the type byte at offset 0; one-byte
  // ones are the common fields named by offset.
  if (isEffect(ref.block)) {
    name = field.size == 4
               ? effectParamName(ref.block, byteAt(block, 0),
                                 static_cast<int>((field.offset - paramBase(ref.block)) / 4),
                                 catalogue)
               : effectCommonName(ref.block, field.offset);
  } else if (const ParamTable* t = paramTable(ref); t != nullptr && t->rowAt(field.offset)) {
    name = std::string(t->rowAt(field.offset)->name);
  } else {
    // Bytes no table row covers are named by offset, e.g. "byte 12".
    name = "byte " + number(static_cast<int>(field.offset));
  }
  // "Patch" and "Patch Type" read "Patch Type".
  const std::size_t last = label.rfind(' ');
  // When the name starts with the label's last word, that word is said once: label "Part 3 Patch"
  // with name "Patch Type" gives "Part 3 Patch Type", not "Part 3 Patch Patch Type".
  const std::string lastWord = last == std::string::npos ? label : label.substr(last + 1);
  if (name.rfind(lastWord + " ", 0) == 0)
    return label.substr(0, label.size() - lastWord.size()) + name;
  return label + " " + name;
}

std::string fieldValue(const BlockRef& ref, const ParamField& field, std::span<const Byte> block,
                       const MfxCatalogue& catalogue) {
  if (isEffect(ref.block)) return effectValue(ref.block, field, block, catalogue);
  if (ref.kind == ItemKind::kSystem) return systemValue(ref, field, block);
  const auto bytes = bytesOf(block, field);
  const ParamTable* t = paramTable(ref);
  const ParamRow* row = t != nullptr ? t->rowAt(field.offset) : nullptr;
  // When no row covers the field, or the block holds fewer bytes than the row needs, the first
  // byte is shown as a number, or nothing when no byte is present.
  if (row == nullptr || bytes.size() != static_cast<std::size_t>(row->size())) {
    return bytes.empty() ? std::string() : number(bytes[0]);
  }
  if (row->encoding == Encoding::kName) {
    // Names are padded with spaces on the right, which are dropped here.
    std::string name = itemName(bytes);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
  }
  if (row->encoding == Encoding::kProgramSelect) {
    // A program select shows its first three bytes as numbers separated by spaces.
    return number(bytes[0]) + " " + number(bytes[1]) + " " + number(bytes[2]);
  }
  const int v = decodeValue(row->encoding, bytes);
  // Picture-shown values read OFF for 0 and ON for 1; any other value shows its number.
  if (row->rule.display == Display::kPicture) return v == 0 ? "OFF" : v == 1 ? "ON" : number(v);
  const std::string text = valueText(row->rule, v);
  // An empty text from the rule falls back to the decoded number.
  return text.empty() ? number(v) : text;
}

}  // namespace quillon
