// Copy and paste. A copy fills a clipboard slot from the images at once and then asks the
// module for the same data, so the slot ends up holding what the module really has; a paste
// writes the slot into the item being edited through the door, as one step of the edit
// history, and sends it to the module block by block as a burst whose blocks loop back
// through the dispatcher, so every window follows. Paste and write puts a clipboard item
// into user memory.
//
// The item being edited is the part's patch or rhythm set of CurPart in performance edit
// mode and the temporary one otherwise; the performance is always the temporary one. A block
// is named by its layout and BlockId, with the tone, key, part or channel number; without a
// number the current one of the edit context is meant (CurTone, CurSplitKey, CurRhythmKey,
// CurPart).
//
// The windows call one function per menu entry or key; the edit menus' entries are computed
// here too, so a window only shows them. Window thread only.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "device/session.h"
#include "files/library_kinds.h"

namespace quillon {

class Engine;
class ParamEditor;

// One entry of a popup menu: its caption (with its "&" mnemonic; a name in it has each "&"
// doubled so it shows as itself), whether it shows, whether it can be chosen.
struct MenuEntry {
  std::string text;
  bool shown = true;
  bool enabled = true;
  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

// The edit menu: "&Copy", "&Paste", a separator, "&Send To Buffer", "&Rename". The block and
// effect menus fill only copy and paste.
struct EditMenu {
  MenuEntry copy;
  MenuEntry paste;
  MenuEntry sendToBuffer;
  MenuEntry rename;
};

// The edit menu of a bank window's row: every entry shows; "&Paste + Write " and the first 12
// characters of the clipboard's first item (just "&Paste + Write" and disabled when the
// clipboard is empty); in a bank other than the user bank Paste and Rename are disabled; Send
// To Buffer is enabled exactly when Paste is. The kind is the bank's: 1, 3 or 5.
EditMenu bankEditMenu(const Clipboards& clips, CopyKind kind, bool userBank);
// The edit menu of an editor window: Copy, and "&Paste " with the first 12 characters of the
// clipboard's first item, disabled when the clipboard is empty.
EditMenu editorEditMenu(const Clipboards& clips, CopyKind kind);
// A block menu of the editors: "&Copy Tone" / "&Paste Tone" (BlockId::kTone), "&Copy TMT" /
// "&Paste TMT", "&Copy Part" / "&Paste Part", "&Copy Tone Key" / "&Paste Tone Key" (which
// names the copied tone: "&Paste Tone Key " and its first 12 characters); Paste is enabled
// when the block's clipboard slot holds an item.
EditMenu blockEditMenu(const Clipboards& clips, Layout layout, BlockId block);
// An effect window's Edit menu: "&Copy" / "&Paste" (MFX), "&Copy Chorus" / "&Paste Chorus",
// "&Copy Reverb" / "&Paste Reverb"; Paste is enabled when the effect's clipboard holds an item.
EditMenu effectEditMenu(const Clipboards& clips, BlockId block);

// The sizes of the named effect items: an 80-character name, then the MFX type and its 128
// parameter bytes, or the whole chorus or reverb block.
inline constexpr std::size_t kEffectNameSize = 80;
inline constexpr std::size_t kMfxClipSize = 209;
inline constexpr std::size_t kChorusClipSize = 132;
inline constexpr std::size_t kReverbClipSize = 163;
// The named item of an effect block's bytes (kMfx, kChorus or kReverb, the whole block): the
// effect type's name, then the MFX type and its parameters or the whole chorus or reverb
// block. Empty for another block or bytes of another length.
std::vector<Byte> namedEffectItem(BlockId block, std::span<const Byte> blockBytes);

class CopyPaste {
 public:
  // Runs the operation window's "C" and "P" modes until destroyed.
  CopyPaste(ParamEditor& door, Engine& engine);
  ~CopyPaste();
  CopyPaste(const CopyPaste&) = delete;
  CopyPaste& operator=(const CopyPaste&) = delete;

  // ---- Menu entries and keys: through the operation window, which shows its progress and
  // starts the operation 10 ms later. Each remembers the copy kind.
  // "&Copy" of an edit menu, Ctrl+C in a panel (kinds 2, 4, 6), Ctrl+C or Ctrl+T in a bank
  // window (kinds 1, 3, 5 with the row; -1 for a row of a bank other than the user bank).
  void queueCopy(CopyKind kind, int row = -1);
  // "&Paste" of an editor's edit menu, "&Send To Buffer" of a bank window's, Ctrl+V in a panel.
  void queuePaste(CopyKind kind);
  // "&Paste + Write" of a bank window's edit menu, Ctrl+V in a user bank window: the row's
  // user location.
  void queuePasteAndWrite(CopyKind kind, int row);

  // ---- The operations.
  // Copy a whole item (TransferState 88): the kind's whole-item slot gets user item `row` of
  // XV_UserData (kinds 1, 3, 5 with a row of the user bank) or the item being edited from
  // XV_Buffer (kinds 2, 4, 6, or no row); then the item being edited is asked from the module
  // and replaces the slot's content when its last block has arrived. False when nothing was
  // asked (a part the module lacks).
  bool copyItem(CopyKind kind, int row);
  // Paste the whole-item slot's first item into the item being edited: the blocks in the
  // order of the item's table (a patch's tone mix table and tones or its split keys by its
  // type), as one undo step and one paced burst. False when nothing was sent (an empty slot,
  // an item of another size, an area locked by a compare, a part the module lacks).
  bool pasteItem(CopyKind kind);
  // Paste and write: the whole-item slot's first item into user location `row` of the kind's
  // bank, in XV_UserData and the module; the bank window's row follows as the common block
  // loops back. No undo step: user memory is no edit.
  bool pasteAndWrite(CopyKind kind, int row);

  // Copy a block (TransferState 77): the block of the item being edited from XV_Buffer, then
  // the same block asked from the module, whose answer replaces it.
  bool copyBlock(Layout layout, BlockId block, std::optional<int> number = std::nullopt);
  // Paste the block's slot's first item into the block of the item being edited, as one step.
  bool pasteBlock(Layout layout, BlockId block, std::optional<int> number = std::nullopt);

  // The effect windows' copy and paste of the effect block being edited (kMfx, kChorus,
  // kReverb): named items of 80 characters, nothing asked from the module. A paste is one
  // step; the open windows show the pasted block.
  bool copyEffect(BlockId block);
  bool pasteEffect(BlockId block);

  // A librarian's Send: the steps of a send plan (files/library_kinds.h) carry bytes of `item`
  // into the sound being edited, as one undo step. Block steps go to the edited patch or
  // rhythm set as one paced burst whose blocks loop back; effect steps go through the effect
  // set operations in plan order (an MFX type before its parameters). Every step's block is
  // worked out first, so nothing is sent unless all of it can be: false for an empty plan, a
  // block the edit mode has no sound for, an area a compare has locked or a part the module
  // lacks.
  bool sendLibraryPlan(std::span<const SendStep> plan, std::span<const Byte> item);

  // The block of the item being edited (see above); nothing for a block its layout lacks.
  std::optional<BlockRef> editedBlock(Layout layout, BlockId block,
                                      std::optional<int> number = std::nullopt) const;

 private:
  // A part the module lacks (parts 17-32 of a 16-part module) is neither copied nor pasted;
  // the status bar says why.
  bool lacked(const BlockRef& ref);
  // Refuses an edit of an area a compare has locked, or of a part the module lacks, and says
  // why in the status bar.
  bool refused(const BlockRef& ref);
  void status(const std::string& text);

  ParamEditor& door_;
  Engine& engine_;
  Session& session_;
};

}  // namespace quillon
