// Copy and paste of whole items, blocks and effects against the virtual module, through the
// operation window where the windows go through it.
#include <gtest/gtest.h>

#include <random>

#include "device/names.h"
#include "params/effect_block.h"
#include "params/mfx_catalogue.h"
#include "tests/params/editing.h"

namespace quillon {
namespace {

using test::Editing;
using test::tempPatch;
using test::tempRhythm;

// An item of random 7-bit bytes with a name; a patch also gets its type (common offset 13).
std::vector<Byte> randomItem(std::size_t size, std::uint32_t seed, std::string_view name,
                             int patchType = -1) {
  // A seeded generator makes each case's bytes repeatable, and modulo 128 keeps every byte 7-bit.
  // The name overwrites the first bytes, so the size must be at least the name's length.
  std::mt19937 random(seed);
  std::vector<Byte> item(size);
  for (Byte& b : item) b = static_cast<Byte>(random() % 128);
  const auto n = nameBytes(name);
  std::copy(n.begin(), n.end(), item.begin());
  // In the paste cases, type 1 sends split keys, type 0 sends the tone mix table and four tones,
  // and type 5 leaves only the head blocks.
  if (patchType >= 0) item[13] = static_cast<Byte>(patchType);
  return item;
}

// The blocks the data sets that reached the module went to, in order.
std::vector<BlockRef> sentBlocks(const test::Rig& rig) {
  // Parses each data set the tap saw. Sets that fail to parse, or whose address decodes to no
  // block, are skipped, so the list holds only addressable blocks in send order.
  std::vector<BlockRef> refs;
  for (const Message& m : rig.tap.dataSets()) {
    const Parsed p = parseExclusive(m);
    if (!p.message) continue;
    if (const auto at = decodeAddress(p.message->address)) refs.push_back(at->ref);
  }
  return refs;
}

// Gives count repeats of one block id, numbered from 0. For example, blocks(T, 2, kTone, 4) gives
// tones 0 to 3 of item 2.
std::vector<BlockRef> blocks(ItemKind kind, int index, BlockId id, int count) {
  std::vector<BlockRef> refs;
  for (int r = 0; r < count; ++r) refs.push_back({kind, index, id, r});
  return refs;
}

// Concatenates expected block lists. The left operand is taken by value and appended to.
std::vector<BlockRef> operator+(std::vector<BlockRef> a, const std::vector<BlockRef>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The four blocks each pasted item sends first, in this order: common, MFX, chorus, reverb.
std::vector<BlockRef> head(ItemKind kind, int index) {
  return blocks(kind, index, BlockId::kCommon, 1) + blocks(kind, index, BlockId::kMfx, 1) +
         blocks(kind, index, BlockId::kChorus, 1) + blocks(kind, index, BlockId::kReverb, 1);
}

// The editor's images start as the module's memory.
void synced(Editing& e) {
  // Copies both the buffer and the user data, so a snapshot of the images taken before a paste
  // equals the module's content.
  e.rig.session.images.XV_Buffer = e.rig.module.memory().XV_Buffer;
  e.rig.session.images.XV_UserData = e.rig.module.memory().XV_UserData;
}

std::vector<Byte> blockOf(const Images& images, const BlockRef& ref) {
  // Reads the whole block at its located size. The ref must be locatable for the dereference to
  // hold.
  return readBlock(images, ref, 0, locate(ref)->size);
}

TEST(CopyPaste, PasteSendsTheItemsBlocksByItsTypeAsOneUndoStep) {
  constexpr auto T = ItemKind::kPatch;
  constexpr auto R = ItemKind::kRhythm;
  constexpr auto P = ItemKind::kPerformance;
  struct Case {
    const char* what;
    Mode mode;
    int part;  // CurPart
    CopyKind kind;
    std::vector<Byte> item;
    EditArea area;
    std::string step;
    std::vector<BlockRef> expected;
  };
  // Each case's expected blocks follow the item's type. Patch type 1 adds 88 split keys, and type
  // 0 adds the tone mix table and four tones. Type 5 adds nothing, a rhythm set adds 88 keys, and
  // a performance adds 16 MIDI channel and 16 part blocks.
  const Case cases[] = {
      {"split-key patch", Mode::kPatch, 0, CopyKind::kPatchBuffer,
       randomItem(kPatchSize, 1, "Split Lead", 1), EditArea::kPatch, "Paste Patch",
       head(T, 32) + blocks(T, 32, BlockId::kSplitKey, 88)},
      {"four-tone patch into part 3", Mode::kPerformance, 2, CopyKind::kPatch,
       randomItem(kPatchSize, 2, "Four Tones", 0), EditArea::kPerformance, "Paste Part 3 Patch",
       head(T, 2) + blocks(T, 2, BlockId::kTmt, 1) + blocks(T, 2, BlockId::kTone, 4)},
      {"patch of an unknown type", Mode::kPatch, 0, CopyKind::kPatchBuffer,
       randomItem(kPatchSize, 3, "Odd", 5), EditArea::kPatch, "Paste Patch", head(T, 32)},
      {"rhythm set", Mode::kRhythm, 0, CopyKind::kRhythmBuffer, randomItem(kRhythmSize, 4, "Kit"),
       EditArea::kRhythm, "Paste Rhythm", head(R, 32) + blocks(R, 32, BlockId::kRhythmTone, 88)},
      {"performance (16 parts)", Mode::kPerformance, 0, CopyKind::kPerformanceBuffer,
       randomItem(kPerformanceSize, 5, "Stage"), EditArea::kPerformance, "Paste Performance",
       head(P, 0) + blocks(P, 0, BlockId::kMidiChannel, 16) + blocks(P, 0, BlockId::kPart, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editing e(c.mode);
    synced(e);
    // With CurPart 2, part 3 is the target of the performance-mode patch paste, which is why that
    // case expects item index 2.
    e.session().edit.CurPart = c.part;
    const Images before = e.rig.session.images;
    // A null block picks the whole-item slot of the kind's layout.
    ClipSlot* slot = e.session().clips.slot(layoutOf(c.kind), std::nullopt);
    ASSERT_NE(slot, nullptr);
    *slot = {c.item};

    e.editor.copyPaste().queuePaste(c.kind);  // Ctrl+V in a panel, or the menu's paste
    // The paste runs through the operation window, which shows as soon as the paste is queued and
    // hides once the run completes.
    EXPECT_TRUE(e.rig.engine.RPQ.window().visible);
    ASSERT_TRUE(e.rig.run());
    EXPECT_FALSE(e.rig.engine.RPQ.window().visible);
    // Blocks must reach the module in exactly the expected order, head first.
    EXPECT_EQ(sentBlocks(e.rig), c.expected);
    // Each sent block must equal the item's bytes at that block's offset in the layout, in both
    // module and images. For example, common is the slice from offset 0 of its own size.
    for (const BlockRef& ref : c.expected) {
      const std::size_t at = *blockOffset(itemDef(ref.kind).layout, ref.block, ref.repeat);
      const std::vector<Byte> pasted(
          c.item.begin() + static_cast<std::ptrdiff_t>(at),
          c.item.begin() + static_cast<std::ptrdiff_t>(at + locate(ref)->size));
      EXPECT_EQ(blockOf(e.rig.module.memory(), ref), pasted);
      EXPECT_EQ(blockOf(e.rig.session.images, ref), pasted);
    }

    EditHistory& history = e.editor.history();
    // The whole paste is one undo step named after its target. Undoing it restores both images and
    // module to the snapshot.
    ASSERT_EQ(history.steps(c.area), 1u);
    EXPECT_EQ(history.undoText(c.area), c.step);
    ASSERT_TRUE(history.undo(c.area));
    ASSERT_TRUE(e.rig.run());
    for (const BlockRef& ref : c.expected) {
      EXPECT_EQ(blockOf(e.rig.session.images, ref), blockOf(before, ref));
      EXPECT_EQ(blockOf(e.rig.module.memory(), ref), blockOf(before, ref));
    }
  }
}

TEST(CopyPaste, NothingIsPastedIntoALockedAreaOrFromAnEmptyClipboard) {
  Editing e(Mode::kPatch);
  // With an empty clipboard the run sends nothing and leaves no window showing.
  e.editor.copyPaste().queuePaste(CopyKind::kPatchBuffer);
  ASSERT_TRUE(e.rig.run());
  EXPECT_TRUE(e.rig.tap.dataSets().empty());
  EXPECT_FALSE(e.rig.engine.RPQ.window().visible);

  e.session().clips.PatchClip.whole = {randomItem(kPatchSize, 6, "Locked", 0)};
  // The lock text becomes the status message of the refusal. pasteItem returns false at once, and
  // the later run confirms nothing was queued.
  e.editor.history().lock(EditArea::kPatch, "Comparing");
  EXPECT_FALSE(e.editor.copyPaste().pasteItem(CopyKind::kPatchBuffer));
  EXPECT_EQ(e.rig.views.last(StatusTarget::kStatus), "Comparing");
  ASSERT_TRUE(e.rig.run());
  EXPECT_TRUE(e.rig.tap.dataSets().empty());
}

TEST(CopyPaste, CopyTakesTheImagesThenWhatTheModuleHas) {
  struct Case {
    const char* what;
    CopyKind kind;
    int row;
    bool powered;
    bool fromUserRow;  // else from the editor's temporary patch; a powered module's answer wins
  };
  const Case cases[] = {
      {"Ctrl+C in the patch panel", CopyKind::kPatchBuffer, 0, true, false},
      {"a user bank row", CopyKind::kPatch, 5, true, true},
      {"Ctrl+C, module silent", CopyKind::kPatchBuffer, 0, false, false},
      {"a user bank row, module silent", CopyKind::kPatch, 5, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editing e(Mode::kPatch);
    // The DIN model delays answers, so the state between request and answer can be seen at the
    // clock step.
    e.rig.link.setModel(LinkModel::din());  // answers take time on the cable
    const auto editors = randomItem(kPatchSize, 7, "Editor's", 0);
    const auto users = randomItem(kPatchSize, 8, "User 6", 0);
    const auto modules = randomItem(kPatchSize, 9, "Module's", 1);
    writeItem(e.rig.session.images, ItemKind::kPatch, kTemporaryIndex, editors);
    writeItem(e.rig.session.images, ItemKind::kUserPatch, 5, users);
    writeItem(e.rig.module.memory(), ItemKind::kPatch, kTemporaryIndex, modules);
    e.rig.link.setPowered(c.powered);

    e.editor.copyPaste().queueCopy(c.kind, c.row);
    // After 10 ms the slot already holds the images' copy, either user row 5 or the temporary
    // patch, while the transfer is in progress.
    e.rig.clock.advance(std::chrono::milliseconds(10));  // the operation starts
    ASSERT_EQ(e.session().clips.PatchClip.whole.size(), 1u);
    EXPECT_EQ(e.session().clips.PatchClip.whole[0], c.fromUserRow ? users : editors);
    EXPECT_EQ(e.session().TransferState, transfer::kCopyItem);
    ASSERT_TRUE(e.rig.run());
    EXPECT_EQ(e.session().TransferState, transfer::kNone);
    ASSERT_EQ(e.session().clips.PatchClip.whole.size(), 1u);
    // A powered module's temporary patch replaces the slot even for a user-row copy, and the
    // images take it too. It is type 1, so 92 requests are counted: the four head blocks plus 88
    // split keys.
    if (c.powered) {
      // The module's patch, its split keys included, and the window closed.
      EXPECT_EQ(e.session().clips.PatchClip.whole[0],
                readItem(e.rig.session.images, ItemKind::kPatch, kTemporaryIndex));
      // The name is 12 characters: "Module's" is 8, padded with 4 spaces.
      EXPECT_EQ(itemName(e.session().clips.PatchClip.whole[0]), "Module's    ");
      EXPECT_EQ(e.rig.tap.requested().size(), 92u);
      EXPECT_FALSE(e.rig.engine.RPQ.window().visible);
    } else {
      // The slot keeps the images' data; the window stays and says what got no answer.
      EXPECT_EQ(e.session().clips.PatchClip.whole[0], c.fromUserRow ? users : editors);
      EXPECT_TRUE(e.rig.engine.RPQ.window().visible);
      EXPECT_NE(e.rig.engine.RPQ.window().label.find("No answer"), std::string::npos)
          << e.rig.engine.RPQ.window().label;
    }
  }
}

TEST(CopyPaste, EditMenusNameTheCopiedItemAndPasteOnlyWhereTheyMay) {
  Editing e(Mode::kPatch);
  const Clipboards& clips = e.session().clips;
  // Nothing copied yet.
  EditMenu bank = bankEditMenu(clips, CopyKind::kPatch, true);
  // Before any copy, the paste and send-to-buffer entries carry a false last flag. Rename, which
  // needs no clipboard, carries true.
  EXPECT_EQ(bank.paste, (MenuEntry{"&Paste + Write", true, false}));
  EXPECT_EQ(bank.sendToBuffer, (MenuEntry{"&Send To Buffer", true, false}));
  EXPECT_EQ(bank.rename, (MenuEntry{"&Rename", true, true}));
  EXPECT_EQ(editorEditMenu(clips, CopyKind::kPatch).paste, (MenuEntry{"&Paste", true, false}));

  // A copy from the user bank: the module answers with its patch "Strings & Co1" (13
  // characters, of which the menu shows 12 and doubles the "&").
  writeItem(e.rig.module.memory(), ItemKind::kPatch, kTemporaryIndex,
            randomItem(kPatchSize, 10, "Strings & Co1", 0));
  // Copying row 4 fills the patch clipboard with the module's answer, so the menus below name that
  // patch.
  e.editor.copyPaste().queueCopy(CopyKind::kPatch, 4);
  ASSERT_TRUE(e.rig.run());
  bank = bankEditMenu(clips, CopyKind::kPatch, true);
  EXPECT_EQ(bank.copy, (MenuEntry{"&Copy", true, true}));
  EXPECT_EQ(bank.paste, (MenuEntry{"&Paste + Write Strings && Co", true, true}));
  EXPECT_EQ(bank.sendToBuffer, (MenuEntry{"&Send To Buffer", true, true}));
  // False as the last argument gives the preset bank menu. Paste still names the item, but its
  // last flag turns false, and send to buffer and rename are disabled.
  const EditMenu preset = bankEditMenu(clips, CopyKind::kPatch, false);
  EXPECT_EQ(preset.paste, (MenuEntry{"&Paste + Write Strings && Co", true, false}));
  EXPECT_FALSE(preset.sendToBuffer.enabled);
  EXPECT_FALSE(preset.rename.enabled);
  // The editor's menu pastes into the edited item without writing, and shows neither send to
  // buffer nor rename.
  const EditMenu editor = editorEditMenu(clips, CopyKind::kPatch);
  EXPECT_EQ(editor.paste, (MenuEntry{"&Paste Strings && Co", true, true}));
  EXPECT_FALSE(editor.sendToBuffer.shown);
  EXPECT_FALSE(editor.rename.shown);
  // The performance and rhythm clipboards are still empty.
  EXPECT_FALSE(bankEditMenu(clips, CopyKind::kRhythm, true).paste.enabled);

  // The block and effect menus.
  EXPECT_EQ(blockEditMenu(clips, Layout::kPatch, BlockId::kTone).paste,
            (MenuEntry{"&Paste Tone", true, false}));
  // A 193-byte clipboard item named "Kick 1". The menu pads the name to 12 characters.
  e.session().clips.RhythmClip.rhythmTone = {randomItem(193, 11, "Kick 1")};
  EXPECT_EQ(blockEditMenu(clips, Layout::kRhythm, BlockId::kRhythmTone).paste,
            (MenuEntry{"&Paste Tone Key Kick 1      ", true, true}));
  // Block copy entries name the block kind, while the MFX effect copy entry stays plain.
  EXPECT_EQ(blockEditMenu(clips, Layout::kPerformance, BlockId::kPart).copy.text, "&Copy Part");
  EXPECT_EQ(blockEditMenu(clips, Layout::kPatch, BlockId::kTmt).copy.text, "&Copy TMT");
  EXPECT_EQ(effectEditMenu(clips, BlockId::kChorus).paste,
            (MenuEntry{"&Paste Chorus", true, false}));
  EXPECT_EQ(effectEditMenu(clips, BlockId::kMfx).copy.text, "&Copy");
}

TEST(CopyPaste, ABlockLandsInTheCurrentToneKeyOrPart) {
  struct Case {
    const char* what;
    Mode mode;
    Layout layout;
    BlockId block;
    int from;  // the current number at the copy
    int to;    // and at the paste
    const char* address;
    std::string step;
  };
  const Case cases[] = {
      {"tone 2 into tone 4", Mode::kPatch, Layout::kPatch, BlockId::kTone, 1, 3, "1F 00 26 00",
       "Paste Tone 4"},
      {"part 3's tone 2 into its tone 4", Mode::kPerformance, Layout::kPatch, BlockId::kTone, 1, 3,
       "11 40 26 00", "Paste Part 3 Tone 4"},
      {"rhythm key C2 into D2", Mode::kRhythm, Layout::kRhythm, BlockId::kRhythmTone, 15, 17,
       "1F 10 32 00", "Paste Key D2"},
      {"part 1 into part 5", Mode::kPerformance, Layout::kPerformance, BlockId::kPart, 0, 4,
       "10 00 24 00", "Paste Part 5"},
      {"split key A0 into D1", Mode::kPatch, Layout::kPatch, BlockId::kSplitKey, 0, 5,
       "1F 00 31 20", "Paste Split Key D1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Editing e(c.mode);
    // Part 3 is current in every case, so the performance-mode tone paste goes through it. The
    // part case then overrides CurPart through setCurrent.
    e.session().edit.CurPart = 2;
    // Random module memory with seed 12 makes the copied block differ from the images, so the test
    // can tell which side was copied.
    test::fillRandom(e.rig.module.memory().XV_Buffer, 12);
    EditContext& edit = e.session().edit;
    // Sets the one current counter that selects which tone, split key, rhythm key or part the
    // block operations address.
    auto setCurrent = [&](int n) {
      if (c.block == BlockId::kTone) edit.CurTone = n;
      if (c.block == BlockId::kSplitKey) edit.CurSplitKey = n;
      if (c.block == BlockId::kRhythmTone) edit.CurRhythmKey = n;
      if (c.block == BlockId::kPart) edit.CurPart = n;
    };
    setCurrent(c.from);
    CopyPaste& cp = e.editor.copyPaste();
    // The source block is resolved from the current counter before the copy, and it must exist.
    const auto source = cp.editedBlock(c.layout, c.block);
    ASSERT_TRUE(source);
    // A block copy asks the module for just this block. Once the run ends, the slot holds exactly
    // the module's answer.
    ASSERT_TRUE(cp.copyBlock(c.layout, c.block));
    EXPECT_EQ(e.session().TransferState, transfer::kCopyBlock);
    ASSERT_TRUE(e.rig.run());
    EXPECT_EQ(e.rig.tap.requested(), std::vector<BlockRef>{*source});  // one block asked
    const ClipSlot& slot = *e.session().clips.slot(c.layout, c.block);
    ASSERT_EQ(slot.size(), 1u);
    EXPECT_EQ(slot[0], blockOf(e.rig.module.memory(), *source));

    // Moving the counter retargets the paste. The same slot goes out as one data set to the new
    // block's address and lands in both module and images.
    setCurrent(c.to);
    ASSERT_TRUE(cp.pasteBlock(c.layout, c.block));
    ASSERT_TRUE(e.rig.run());
    const auto sent = e.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].address, c.address);
    EXPECT_EQ(sent[0].data, slot[0]);
    const auto target = cp.editedBlock(c.layout, c.block);
    EXPECT_EQ(blockOf(e.rig.module.memory(), *target), slot[0]);
    EXPECT_EQ(blockOf(e.rig.session.images, *target), slot[0]);
    // The undo text names the target, including the part in performance mode.
    const EditArea area = *editAreaOf(*target);
    EXPECT_EQ(e.editor.history().undoText(area), c.step);
  }
}

TEST(CopyPaste, ALibrarianClipboardOfThreeItemsWritesOnlyTheFirst) {
  Editing e(Mode::kPatch);
  const auto first = randomItem(kPatchSize, 13, "First", 0);
  // Three items are in the clipboard, but only the first is named by the menu and written.
  e.session().clips.PatchClip.whole = {first, randomItem(kPatchSize, 14, "Second", 0),
                                       randomItem(kPatchSize, 15, "Third", 1)};
  EXPECT_EQ(bankEditMenu(e.session().clips, CopyKind::kPatch, true).paste.text,
            "&Paste + Write First       ");
  // Writes the first item into user patch 8 through the operation window. First is type 0, so its
  // four-tone blocks are sent.
  e.editor.copyPaste().queuePasteAndWrite(CopyKind::kPatch, 8);
  ASSERT_TRUE(e.rig.run());
  EXPECT_EQ(e.rig.tap.dataSets().size(), 9u);  // common, effects, tone mix table, four tones
  // The tone mix table is not compared here; the loop covers only the head and the tones.
  for (const BlockRef& ref :
       head(ItemKind::kUserPatch, 8) + blocks(ItemKind::kUserPatch, 8, BlockId::kTone, 4)) {
    const std::size_t at = *blockOffset(Layout::kPatch, ref.block, ref.repeat);
    EXPECT_EQ(
        blockOf(e.rig.module.memory(), ref),
        std::vector<Byte>(first.begin() + static_cast<std::ptrdiff_t>(at),
                          first.begin() + static_cast<std::ptrdiff_t>(at + locate(ref)->size)));
  }
  // The images' user patch 8 becomes the whole first item.
  EXPECT_EQ(readItem(e.rig.session.images, ItemKind::kUserPatch, 8), first);
  // The bank window's row follows, and the window closes; user memory is no undo step.
  EXPECT_EQ(e.session().userNames.patch[8], "First       ");
  const BlockRef row{ItemKind::kUserPatch, 8, BlockId::kCommon, 0};
  EXPECT_NE(std::find(e.rig.views.arrived.begin(), e.rig.views.arrived.end(),
                      std::pair{row, Refresh::kBankRow}),
            e.rig.views.arrived.end());
  EXPECT_FALSE(e.rig.engine.RPQ.window().visible);
  EXPECT_EQ(e.editor.history().steps(EditArea::kPatch), 0u);
}

TEST(CopyPaste, EffectsAreCopiedAsNamedItemsAndPastedIntoTheEditedBlock) {
  Editing e(Mode::kPatch);
  // The images start as module memory, so the rhythm MFX snapshot taken later also matches the
  // module.
  synced(e);
  // The patch's MFX: type 5 and its parameters; its chorus; then the rhythm set is edited.
  std::vector<Byte> mfx = randomItem(kMfxBlockSize, 16, "");
  // Byte 0 of the MFX block is its type, here 5.
  mfx[0] = 5;
  writeBlock(e.rig.session.images, tempPatch(BlockId::kMfx), 0, mfx);
  std::vector<Byte> chorus = randomItem(kChorusBlockSize, 17, "");
  chorus[0] = 1;  // "CHORUS"
  writeBlock(e.rig.session.images, tempPatch(BlockId::kChorus), 0, chorus);
  CopyPaste& cp = e.editor.copyPaste();
  // Effect copies are taken from the images at once, without a run.
  ASSERT_TRUE(cp.copyEffect(BlockId::kMfx));
  ASSERT_TRUE(cp.copyEffect(BlockId::kChorus));
  ASSERT_EQ(e.session().clips.MfxClip.size(), 1u);
  const std::vector<Byte>& item = e.session().clips.MfxClip[0];
  // The MFX clip holds an 80-character name made from the type text and padded with spaces. Then
  // comes the type at 80 and the block's parameters from offset 17, so MFX bytes 1 to 16 are not
  // in the clip.
  ASSERT_EQ(item.size(), kMfxClipSize);
  EXPECT_EQ(itemName(item, kEffectNameSize),
            std::string(MfxTypeTexts()[5]) + std::string(80 - MfxTypeTexts()[5].size(), ' '));
  EXPECT_EQ(item[80], 5);
  EXPECT_TRUE(std::equal(item.begin() + 81, item.end(), mfx.begin() + 17));
  ASSERT_EQ(e.session().clips.ChorusClip.size(), 1u);
  EXPECT_EQ(e.session().clips.ChorusClip[0].size(), kChorusClipSize);
  // The chorus clip is the name field, the type text padded, followed by the whole chorus block
  // from offset 80.
  EXPECT_EQ(itemName(e.session().clips.ChorusClip[0], 7), "CHORUS ");
  EXPECT_TRUE(std::equal(e.session().clips.ChorusClip[0].begin() + 80,
                         e.session().clips.ChorusClip[0].end(), chorus.begin()));
  EXPECT_TRUE(e.rig.tap.sent.empty());  // nothing asked from the module

  // Switching the edit mode makes the rhythm set's temporary blocks the paste target.
  e.session().edit.EditMode = Mode::kRhythm;
  const auto rhythmMfx = blockOf(e.rig.session.images, tempRhythm(BlockId::kMfx));
  ASSERT_TRUE(cp.pasteEffect(BlockId::kMfx));
  ASSERT_TRUE(cp.pasteEffect(BlockId::kChorus));
  ASSERT_TRUE(e.rig.run());
  const auto sent = e.sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].address, "1F 10 02 00");  // the type first
  EXPECT_EQ(sent[0].data, test::bytes({5}));
  // The parameters go to offset 0x11 = 17, the offset they came from, as 128 bytes. Bytes 1 to 16
  // of the rhythm block are never sent.
  EXPECT_EQ(sent[1].address, "1F 10 02 11");
  EXPECT_EQ(sent[1].data.size(), 128u);
  EXPECT_EQ(sent[2].address, "1F 10 04 00");
  EXPECT_EQ(sent[2].data, chorus);
  // Sends and output of the rhythm set's MFX stay; type and parameters are the patch's.
  std::vector<Byte> expected = mfx;
  // The expected block is the patch's MFX with the rhythm set's own bytes 1 to 16 put back.
  std::copy(rhythmMfx.begin() + 1, rhythmMfx.begin() + 17, expected.begin() + 1);
  EXPECT_EQ(blockOf(e.rig.module.memory(), tempRhythm(BlockId::kMfx)), expected);
  EXPECT_EQ(blockOf(e.rig.session.images, tempRhythm(BlockId::kMfx)), expected);
  EXPECT_EQ(blockOf(e.rig.module.memory(), tempRhythm(BlockId::kChorus)), chorus);
  // Each paste is one step.
  EditHistory& history = e.editor.history();
  // Two steps are recorded, and undo takes the newest first: chorus, then MFX.
  ASSERT_EQ(history.steps(EditArea::kRhythm), 2u);
  EXPECT_EQ(history.undoText(EditArea::kRhythm), "Paste Chorus");
  ASSERT_TRUE(history.undo(EditArea::kRhythm));
  EXPECT_EQ(history.undoText(EditArea::kRhythm), "Paste MFX");
  ASSERT_TRUE(history.undo(EditArea::kRhythm));
  ASSERT_TRUE(e.rig.run());
  // After both undos, the rhythm MFX in the module is back to its snapshot.
  EXPECT_EQ(blockOf(e.rig.module.memory(), tempRhythm(BlockId::kMfx)), rhythmMfx);
}

}  // namespace
}  // namespace quillon
