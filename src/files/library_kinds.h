// The five kinds of librarian (patches, rhythm tones, multi-effects, chorus, reverb): their
// sizes, file names, dialog texts and Send menus, as data. A library file is its items one
// after another with nothing else, so its length is a whole multiple of the item size.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "device/layout.h"

namespace quillon {

enum class LibraryKind { kPatch, kRhythmTone, kMfx, kChorus, kReverb };

struct LibraryKindDef {
  LibraryKind kind;
  std::string_view window;     // "Lib_Ptch", ...
  std::string_view caption;    // "Patch Library", ...
  std::string_view extension;  // "xpl", ...
  std::size_t LibItemSize;     // bytes of one item
  std::size_t LibRenSize;      // the item's name: its first LibRenSize bytes
  std::string_view listFile;   // the file list in the data folder: "pch_lib.ini", ...
};

std::span<const LibraryKindDef> libraryKinds();
const LibraryKindDef& libraryKindDef(LibraryKind kind);

// Texts of a librarian window and its dialogs.
std::string libraryFilter(LibraryKind kind);       // "Patch Library (*.xpl)|*.xpl|"
std::string libraryLoadEntry(LibraryKind kind);    // "&Load Patch Library File"
std::string librarySaveEntry(LibraryKind kind);    // "&Save Patch Library File"
std::string librarySaveAsEntry(LibraryKind kind);  // "Save Patch Library &File As..."
std::string librarySaveAsTitle(LibraryKind kind);  // "Save XV-5080 Patch Library File"
inline constexpr std::string_view kLibraryCreateTitle = "Create XV-5080 Librarian File";
inline constexpr std::string_view kLibraryLoadTitle = "Load XV-5080 Librarian File";
// The name Save as proposes when no file is current: "New Patch Library.xpl".
std::string newLibraryFileName(LibraryKind kind);

// What a Send menu entry does. The sending itself is the exchange engine's: it turns a plan
// (sendPlan below) into data sets to the sound being edited.
enum class SendAction {
  kPatchCommon,
  kPatchMfx,
  kPatchChorus,
  kPatchReverb,
  kToneMatrix,
  kTone,  // tone n of the item into tone m of the edited patch (two submenus)
  kSplitKeys,
  kWholePatch,
  kRhythmTone,  // the item as the rhythm tone of CurRhythmKey
  kEffectMfx,
  kEffectChorus,
  kEffectReverb,
};

struct SendMenuEntry {
  std::string_view caption;  // a caption holding "{key}" takes the key's note name
  SendAction action;
};
// The kind's Send menu, top to bottom.
std::span<const SendMenuEntry> sendMenu(LibraryKind kind);
// The two levels under "Send Tone": "Tone 1 to" ... "Tone 4 to", then "Tone &1" ... "Tone &4".
std::span<const std::string_view> sendToneSourceCaptions();
std::span<const std::string_view> sendToneTargetCaptions();
// An entry's caption, with the rhythm tone's key name put in ("&Send to C#4 Tone Key").
std::string sendCaption(const SendMenuEntry& entry, std::string_view keyName);

// The patch type of a patch item (its byte 13): 1 multi-partial, anything else four tones.
bool isMultiPartial(std::span<const Byte> patchItem);
// In the patch Send menu, "Split Keys" shows for a multi-partial patch and "Send Tone" for a
// four-tone patch; every other entry always shows.
bool sendEntryShown(const SendMenuEntry& entry, std::span<const Byte> item);

// One step of a send: item bytes [itemFrom, itemFrom + length) go to the block `block`
// (repeat `repeat`) of the sound being edited, from `blockOffset` on.
struct SendStep {
  enum class Via {
    kBlockTransmit,  // framed as a data set to the edited patch or rhythm set, looped back
    kEffectSet,      // through the effect set operations of the effect windows
  };
  Via via;
  BlockId block;
  int repeat;
  std::size_t blockOffset;
  std::size_t itemFrom;
  std::size_t length;
};
// The steps of a Send menu entry for one item, in sending order. toneFrom/toneTo (0-3) choose
// the tones of SendAction::kTone; repeat of kRhythmTone is rhythmKey (0-87). Empty when the
// item has not the kind's size or the action is not the kind's.
std::vector<SendStep> sendPlan(LibraryKind kind, SendAction action, std::span<const Byte> item,
                               int toneFrom = 0, int toneTo = 0, int rhythmKey = 0);

}  // namespace quillon
