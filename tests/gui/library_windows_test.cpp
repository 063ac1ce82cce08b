// The librarian windows against the virtual module: each kind through its life (a new file,
// the sound being edited added, pasted, renamed, deleted, saved and read again by a new
// window), the rules a musician meets at the edges (a file of the wrong length, where a paste
// goes, a renamed chorus item, a renamed file, the only file removed, the name Save proposes)
// and the Send menus, checked in the module's memory.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <filesystem>

#include "banks/bank_catalogue.h"
#include "device/names.h"
#include "files/file_io.h"
#include "files/sysex_file.h"
#include "tests/gui/window_rig.h"
#include "windows/banks/bn_patch.h"
#include "windows/framework/show_message.h"
#include "windows/library/duplicates_dialog.h"
#include "windows/library/library_window.h"
#include "windows/library/search_window.h"
#include "windows/midi/midi_menu.h"

namespace quillon {
namespace {

namespace fs = std::filesystem;

std::vector<Byte> fileBytes(const std::string& path) {
  const ReadResult r = readWholeFile(path, 1u << 20);
  return r.bytes ? *r.bytes : std::vector<Byte>{};
}

void writeBytes(const std::string& path, const std::vector<Byte>& bytes) {
  ASSERT_TRUE(writeFileAtomic(path, bytes).ok) << path;
}

bool shown(const std::string& text) {
  const auto& all = streamedMessages();
  return std::any_of(all.begin(), all.end(),
                     [&](const std::string& m) { return m.find(text) != std::string::npos; });
}

QAction* findEntry(QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions()) {
    if (a->text() == text) return a;
    if (a->menu() != nullptr) {
      if (QAction* inner = findEntry(a->menu(), text)) return inner;
    }
  }
  return nullptr;
}

WindowId windowOf(LibraryKind kind) {
  static constexpr WindowId kIds[] = {WindowId::Lib_Ptch, WindowId::Lib_Rhm, WindowId::Lib_MFX,
                                      WindowId::Lib_Chorus, WindowId::Lib_Rev};
  return kIds[static_cast<int>(kind)];
}

class LibraryWindows : public ::testing::Test {
 protected:
  void build(Mode mode) {
    rig = std::make_unique<test::WindowRig>(mode);
    loadLibraryWindows(rig->context, rig->host, dir.path().toStdString(), {});
    LibraryWindow::fileChooser() = [this](const FileDialogSetup& setup, DialogUse) {
      proposed = setup.fileName;
      return chosen;
    };
  }
  void TearDown() override {
    LibraryWindow::fileChooser() = {};
    DuplicatesDialog::asker() = {};
  }
  LibraryWindow* open(LibraryKind kind) {
    rig->host.show(windowOf(kind));
    return rig->window<LibraryWindow>(windowOf(kind));
  }
  std::string path(const std::string& name) const {
    return dir.filePath(QString::fromStdString(name)).toStdString();
  }
  // The kind's list of files.
  void listed(LibraryKind kind, const std::vector<std::string>& files) {
    std::string lines;
    for (const std::string& f : files) lines += f + "\n";
    writeBytes(path(std::string(libraryKindDef(kind).listFile)),
               std::vector<Byte>(lines.begin(), lines.end()));
  }
  // `count` items of the kind, each filled with its own byte.
  static std::vector<Byte> items(LibraryKind kind, int count, Byte first = 0x20) {
    const std::size_t size = libraryKindDef(kind).LibItemSize;
    std::vector<Byte> bytes;
    for (int i = 0; i < count; ++i) bytes.insert(bytes.end(), size, static_cast<Byte>(first + i));
    return bytes;
  }
  // A patch item filled with `fill`, its name and category (byte 12) put in.
  static std::vector<Byte> patch(const std::string& name, int category, Byte fill) {
    std::vector<Byte> bytes = items(LibraryKind::kPatch, 1, fill);
    const std::string padded = (name + std::string(12, ' ')).substr(0, 12);
    std::copy(padded.begin(), padded.end(), bytes.begin());
    bytes[12] = static_cast<Byte>(category);
    return bytes;
  }
  static std::vector<Byte> joined(const std::vector<std::vector<Byte>>& parts) {
    std::vector<Byte> bytes;
    for (const auto& p : parts) bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
  }
  std::vector<bool> hiddenRows(LibraryWindow* w) const {
    std::vector<bool> hidden;
    for (int r = 0; r < w->LibGrid()->grid()->rowCount(); ++r) {
      hidden.push_back(w->LibGrid()->isRowHidden(r));
    }
    return hidden;
  }
  void rename(QLineEdit* box, const QString& text) {
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
  }

  QTemporaryDir dir;
  std::unique_ptr<test::WindowRig> rig;
  std::optional<std::string> chosen;
  std::string proposed;
};

// Each kind: a new file, the sound being edited (or the effect copied) added twice, the first
// renamed, the second deleted, saved; a new window reads the list and the file back.
TEST_F(LibraryWindows, EachKindThroughItsLife) {
  struct Case {
    LibraryKind kind;
    Mode mode;
    std::optional<BlockId> effect;  // copied from the effect window's block
  };
  const Case cases[] = {
      {LibraryKind::kPatch, Mode::kPatch, {}},
      {LibraryKind::kRhythmTone, Mode::kRhythm, {}},
      {LibraryKind::kMfx, Mode::kPatch, BlockId::kMfx},
      {LibraryKind::kChorus, Mode::kPatch, BlockId::kChorus},
      {LibraryKind::kReverb, Mode::kPatch, BlockId::kReverb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(libraryKindDef(c.kind).caption));
    build(c.mode);
    LibraryWindow* w = open(c.kind);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle().toStdString(), libraryKindDef(c.kind).caption);
    EXPECT_EQ(w->librarian().files().size(), 0u);

    const std::string file = path("Mine." + std::string(libraryKindDef(c.kind).extension));
    chosen = file;
    w->entry("mnuNew")->trigger();
    ASSERT_EQ(w->librarian().currentPath(), file);
    EXPECT_EQ(w->statusBar()->currentMessage().toStdString(), file);
    EXPECT_TRUE(fs::exists(file));
    EXPECT_EQ(fs::file_size(file), 0u);

    std::vector<Byte> expected;
    for (int n = 0; n < 2; ++n) {
      if (c.effect) {
        ASSERT_TRUE(rig->clipboard.copyEffect(*c.effect));
        w->entry("mnuPaste")->trigger();
      } else {
        w->entry("mnuAdd")->trigger();
        rig->settle();
      }
    }
    ASSERT_EQ(w->librarian().items().size(), 2u);
    if (!c.effect) {
      // What the module holds: the temporary patch, or the rhythm tone of the current key.
      expected = c.kind == LibraryKind::kPatch
                     ? readItem(rig->module.memory(), ItemKind::kPatch, kTemporaryIndex)
                     : rig->moduleBytes({ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone,
                                         rig->session.edit.CurRhythmKey},
                                        0, 193);
      EXPECT_EQ(w->librarian().items()[1], expected);
    }

    w->startRenameItem(0);
    ASSERT_TRUE(w->RenText()->isVisible());
    rename(w->RenText(), QStringLiteral("Alpha"));
    EXPECT_EQ(w->LibGrid()->grid()->text(0, 1), QStringLiteral("Alpha"));
    w->LibGrid()->setCurrentCell(1, 1);
    w->entry("mnuDelete")->trigger();
    ASSERT_EQ(w->librarian().items().size(), 1u);
    w->entry("mnuSave")->trigger();
    const std::vector<Byte> saved = fileBytes(file);
    ASSERT_EQ(saved.size(), libraryKindDef(c.kind).LibItemSize);
    EXPECT_EQ(std::string(saved.begin(), saved.begin() + 5), "Alpha");
    EXPECT_EQ(saved, w->librarian().items()[0]);

    // The list is written at the end; a new window reads it and the file.
    EXPECT_TRUE(writeLibraryLists(rig->host).empty());
    {
      LibraryWindow again(rig->context, c.kind, dir.path().toStdString(), {});
      again.show();
      EXPECT_EQ(again.librarian().files(), std::vector<std::string>{file});
      ASSERT_EQ(again.librarian().items().size(), 1u);
      EXPECT_EQ(again.librarian().items()[0], saved);
    }
    rig.reset();
    fs::remove(file);
    fs::remove(path(std::string(libraryKindDef(c.kind).listFile)));
  }
}

TEST_F(LibraryWindows, FilesOfTheWrongLengthAreRefusedByName) {
  const std::string two = path("Two.xpl");
  const std::string odd = path("Odd.xpl");
  writeBytes(two, items(LibraryKind::kPatch, 2));
  std::vector<Byte> bytes = items(LibraryKind::kPatch, 2);
  bytes.push_back(0);
  writeBytes(odd, bytes);
  ASSERT_EQ(fs::file_size(two), 4008u);
  ASSERT_EQ(fs::file_size(odd), 4009u);
  listed(LibraryKind::kPatch, {two, odd});
  build(Mode::kPatch);
  LibraryWindow* w = open(LibraryKind::kPatch);
  EXPECT_EQ(w->librarian().items().size(), 2u);
  EXPECT_EQ(w->LibGrid()->grid()->rowCount(), 2);

  w->FileGridLeaveCell(1);
  EXPECT_EQ(w->librarian().items().size(), 0u);
  EXPECT_EQ(w->LibGrid()->grid()->rowCount(), 0);
  EXPECT_TRUE(shown(odd + "\r\nis not a Patch Library file"));
  // Save does not write over it without a name chosen in the dialog.
  chosen.reset();
  w->entry("mnuSave")->trigger();
  EXPECT_EQ(fs::file_size(odd), 4009u);
  EXPECT_EQ(proposed, odd);
}

TEST_F(LibraryWindows, PasteGoesAfterTheLastRowOrBeforeTheCurrentOne) {
  const std::string file = path("Three.xpl");
  writeBytes(file, items(LibraryKind::kPatch, 3, 0x41));
  listed(LibraryKind::kPatch, {file});
  build(Mode::kPatch);
  LibraryWindow* w = open(LibraryKind::kPatch);
  const std::vector<Byte> pasted(2004, 0x5A);
  rig->session.clips.PatchClip.whole = {pasted};
  struct Case {
    int current;
    std::size_t at;  // where the pasted item lands
  };
  for (const Case c : {Case{2, 3}, Case{0, 0}}) {
    SCOPED_TRACE(c.current);
    const auto before = w->librarian().items();
    w->LibGrid()->setCurrentCell(c.current, 1);
    w->entry("mnuPaste")->trigger();
    const auto& after = w->librarian().items();
    ASSERT_EQ(after.size(), before.size() + 1);
    EXPECT_EQ(after[c.at], pasted);
    EXPECT_EQ(w->LibGrid()->currentRow(), static_cast<int>(c.at));
    // The old item of that place moved down (or the last one stayed).
    if (c.at < before.size()) {
      EXPECT_EQ(after[c.at + 1], before[c.at]);
    }
  }
  // Closed and opened again, the window shows what it held without reading the file.
  const auto held = w->librarian().items();
  w->close();
  fs::remove(file);
  open(LibraryKind::kPatch);
  EXPECT_EQ(w->librarian().items(), held);
  EXPECT_EQ(w->librarian().currentPath(), file);
  EXPECT_EQ(w->LibGrid()->grid()->rowCount(), static_cast<int>(held.size()));
}

// A .syx of three patches, opened through the import entry and then dropped on the window:
// each time the three patches follow the items already there, the first of them current,
// whatever row was current before.
TEST_F(LibraryWindows, ImportedAndDroppedFilesAppendTheirPatches) {
  const std::string file = path("Two.xpl");
  writeBytes(file, items(LibraryKind::kPatch, 2, 0x41));
  listed(LibraryKind::kPatch, {file});
  build(Mode::kPatch);
  LibraryWindow* w = open(LibraryKind::kPatch);
  ASSERT_EQ(w->librarian().items().size(), 2u);

  std::vector<Byte> bank(dataKindDef(DataKind::kPatchBank).length);
  for (std::size_t i = 0; i < bank.size(); ++i) bank[i] = static_cast<Byte>((i * 7 + 3) % 128);
  Images images;
  ASSERT_TRUE(placeSlice(images, DataKind::kPatchBank, bank));
  const auto messages = exportSysex(DataKind::kPatchBank, bank, 0x10);
  const std::size_t perPatch = messages.size() / 128;
  const std::string syx = path("Three.syx");
  writeBytes(syx, joinMessages(std::span<const Message>(messages).first(3 * perPatch)));
  std::vector<LibraryItem> three;
  for (int i = 0; i < 3; ++i) three.push_back(readItem(images, ItemKind::kUserPatch, i));

  const auto appended = [&](std::size_t before) {
    const auto& now = w->librarian().items();
    ASSERT_EQ(now.size(), before + 3);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(now[before + i], three[i]);
    EXPECT_EQ(w->LibGrid()->currentRow(), static_cast<int>(before));
    EXPECT_EQ(w->statusBar()->currentMessage().toStdString(), "3 patches from Three.syx.");
  };

  std::string filter;
  LibraryWindow::fileChooser() = [&](const FileDialogSetup& setup, DialogUse) {
    filter = setup.filter;
    return std::optional<std::string>(syx);
  };
  w->LibGrid()->setCurrentCell(0, 1);
  w->entry("mnuImport")->trigger();
  EXPECT_EQ(filter.substr(0, filter.find('|')), "Exclusive Files (*.syx *.mid)");
  appended(2);

  // Dropped: only local .syx and .mid files are taken.
  QMimeData other;
  other.setUrls({QUrl::fromLocalFile(QString::fromStdString(path("Notes.txt")))});
  QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &refused);
  EXPECT_FALSE(refused.isAccepted());

  QMimeData dropped;
  dropped.setUrls({QUrl::fromLocalFile(QString::fromStdString(syx))});
  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &drop);
  QCoreApplication::processEvents();
  appended(5);
  // Nothing went to the file on disk: Auto Save is off.
  EXPECT_EQ(fs::file_size(file), 2 * 2004u);
}

TEST_F(LibraryWindows, AChorusItemRenamedKeepsItsBytes) {
  const std::string file = path("Spaces.cho");
  writeBytes(file, items(LibraryKind::kChorus, 1, 0x33));
  listed(LibraryKind::kChorus, {file});
  build(Mode::kPatch);
  LibraryWindow* w = open(LibraryKind::kChorus);
  w->startRenameItem(0);
  rename(w->RenText(), QStringLiteral("Wide"));
  const auto& item = w->librarian().items()[0];
  ASSERT_EQ(item.size(), 132u);
  EXPECT_EQ(std::string(item.begin(), item.begin() + 80), "Wide" + std::string(76, ' '));
  EXPECT_EQ(std::vector<Byte>(item.begin() + 80, item.end()), std::vector<Byte>(52, 0x33));
}

TEST_F(LibraryWindows, FilesAreRenamedOnDiskAndRemovedFromTheList) {
  const std::string pianos = path("Pianos.xpl");
  writeBytes(pianos, items(LibraryKind::kPatch, 1));
  listed(LibraryKind::kPatch, {pianos});
  build(Mode::kPatch);
  LibraryWindow* w = open(LibraryKind::kPatch);
  w->startRenameFile(0);
  ASSERT_TRUE(w->RenFile()->isVisible());
  EXPECT_EQ(w->RenFile()->text(), QStringLiteral("Pianos"));
  rename(w->RenFile(), QStringLiteral("Keys"));
  const std::string keys = path("Keys.xpl");
  EXPECT_FALSE(fs::exists(pianos));
  EXPECT_TRUE(fs::exists(keys));
  EXPECT_EQ(w->FileGrid()->grid()->text(0, 1), QStringLiteral("Keys"));
  EXPECT_EQ(w->statusBar()->currentMessage().toStdString(), keys);

  // A name that would leave the folder is refused, and nothing changes.
  w->startRenameFile(0);
  rename(w->RenFile(), QStringLiteral("../Away"));
  EXPECT_TRUE(fs::exists(keys));
  EXPECT_TRUE(shown("Can't rename " + keys));

  // The only file removed: both grids and the status bar are empty; the file stays.
  w->entry("mnuRemove")->trigger();
  EXPECT_EQ(w->FileGrid()->grid()->rowCount(), 0);
  EXPECT_EQ(w->LibGrid()->grid()->rowCount(), 0);
  EXPECT_TRUE(w->statusBar()->currentMessage().isEmpty());
  EXPECT_TRUE(fs::exists(keys));

  // Save with no file proposes a new library in the data folder; cancelled, nothing is written.
  chosen.reset();
  w->entry("mnuSave")->trigger();
  EXPECT_EQ(proposed, path("New Patch Library.xpl"));
  EXPECT_FALSE(fs::exists(proposed));
}

// The Send menus: a patch sent whole (and a tone into another tone), an MFX setting with its
// type, a chorus block; the module's memory holds the item's bytes.
TEST_F(LibraryWindows, SendMenusReachTheSoundBeingEdited) {
  build(Mode::kPatch);
  // A patch item: the module's own with another name and tone 1 changed.
  std::vector<Byte> patch = readItem(rig->module.memory(), ItemKind::kPatch, kTemporaryIndex);
  ASSERT_EQ(patch.size(), 2004u);
  const std::string name = "Sent Whole  ";
  std::copy(name.begin(), name.end(), patch.begin());
  patch[13] = 0;            // four tones
  patch[400 + 10] ^= 0x01;  // a byte of tone 1
  const std::string file = path("Send.xpl");
  writeBytes(file, patch);
  listed(LibraryKind::kPatch, {file});
  LibraryWindow* w = open(LibraryKind::kPatch);
  ASSERT_EQ(w->librarian().items().size(), 1u);
  QMenu* menu = w->sendMenu(0);
  EXPECT_EQ(findEntry(menu, QStringLiteral("Split Keys")), nullptr);
  QAction* whole = findEntry(menu, QStringLiteral("Send Whole Patch"));
  ASSERT_NE(whole, nullptr);
  whole->trigger();
  rig->settle();
  EXPECT_EQ(readItem(rig->module.memory(), ItemKind::kPatch, kTemporaryIndex), patch);
  EXPECT_EQ(readItem(rig->session.images, ItemKind::kPatch, kTemporaryIndex), patch);

  // Tone 1 of the item into tone 3.
  // (The first "Tone &3" is under "Tone 1 to".)
  QAction* tone = findEntry(w->sendMenu(0), QStringLiteral("Tone &3"));
  ASSERT_NE(tone, nullptr);
  tone->trigger();
  rig->settle();
  EXPECT_EQ(rig->moduleBytes({ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 2}, 0, 137),
            std::vector<Byte>(patch.begin() + 400, patch.begin() + 537));

  // A rhythm tone goes to the current key of the rhythm set being edited (the temporary one
  // outside the performance view).
  const std::vector<Byte> rhythmTone(193, 0x21);
  rig->session.clips.RhythmClip.rhythmTone = {rhythmTone};
  LibraryWindow* tones = open(LibraryKind::kRhythmTone);
  tones->entry("mnuPaste")->trigger();
  ASSERT_EQ(tones->librarian().items().size(), 1u);
  QAction* key = tones->sendMenu(0)->actions().value(0);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->text(), QStringLiteral("&Send to A0 Tone Key"));
  key->trigger();
  rig->settle();
  EXPECT_EQ(rig->moduleBytes({ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone, 0}, 0, 193),
            rhythmTone);

  // Effects: the MFX type and parameters, the chorus block.
  struct Case {
    LibraryKind kind;
    BlockId block;
    const char* entry;
  };
  for (const Case c : {Case{LibraryKind::kMfx, BlockId::kMfx, "Send MFX"},
                       Case{LibraryKind::kChorus, BlockId::kChorus, "Send Chorus"}}) {
    SCOPED_TRACE(c.entry);
    std::vector<Byte> item = nameBytes("Library effect", 80);
    const BlockRef block{ItemKind::kPatch, kTemporaryIndex, c.block, 0};
    if (c.kind == LibraryKind::kMfx) {
      item.push_back(5);  // the type
      for (int p = 0; p < 128; ++p) item.push_back(static_cast<Byte>(p % 16));
    } else {
      item.push_back(1);
      for (int p = 1; p < 52; ++p) item.push_back(static_cast<Byte>((p * 3) % 16));
    }
    (c.kind == LibraryKind::kMfx ? rig->session.clips.MfxClip
                                 : rig->session.clips.ChorusClip) = {item};
    LibraryWindow* fx = open(c.kind);
    fx->entry("mnuPaste")->trigger();
    ASSERT_EQ(fx->librarian().items().size(), 1u);
    QAction* send = findEntry(fx->sendMenu(0), QString::fromLatin1(c.entry));
    ASSERT_NE(send, nullptr);
    send->trigger();
    rig->settle();
    if (c.kind == LibraryKind::kMfx) {
      EXPECT_EQ(rig->moduleBytes(block, 0, 1), std::vector<Byte>{5});
      EXPECT_EQ(rig->moduleBytes(block, 17, 128), std::vector<Byte>(item.begin() + 81, item.end()));
    } else {
      EXPECT_EQ(rig->moduleBytes(block, 0, 52), std::vector<Byte>(item.begin() + 80, item.end()));
    }
  }
}

// The names of a memory card's patches, fetched item by item from the "PTB" menu of the patch
// bank window while CD-C is shown: each row shows its name as it arrives, and the name file of
// card 3 holds all 128 names with their categories.
TEST_F(LibraryWindows, CardPatchNamesArriveInTheBankWindowAndTheirFile) {
  build(Mode::kPatch);
  // The module's card: names the bank catalogue of the editor does not know yet.
  UserNames moduleUser;
  BankCatalogue card(moduleUser, {});
  card.BuildCatalogue(rig->session.images);
  for (int p = 0; p < 128; ++p) {
    card.setPatchName(p, bank::kCardA + 2, "Card Pad " + std::to_string(p), p % 39);
  }
  rig->module.setFactoryNames(&card);
  MidiMenu menus(rig->context, dir.path().toStdString(), nullptr);
  rig->host.lendMenu("PTB", menus.PTB);
  rig->host.show(WindowId::Bn_PATCH);
  auto* bank = rig->window<Bn_PATCH>(WindowId::Bn_PATCH);
  bank->showBank(bank::kCardA + 2);
  rig->settle();
  const std::size_t from = rig->tap.sent.size();

  QTest::mouseClick(bank->RecMen(), Qt::LeftButton);
  QAction* fetch = menus.PTB->actions()[1];
  EXPECT_TRUE(fetch->isEnabled());
  EXPECT_FALSE(menus.PTB->actions()[0]->isEnabled());
  menus.PTB->hide();
  fetch->trigger();
  rig->settle();
  rig->module.setFactoryNames(nullptr);

  // Each item chosen on the card in turn: MSB 87, LSB 34, programs 0 to 127.
  const auto sets = rig->dataSets(from);
  std::vector<int> programs;
  for (const test::DataSet& d : sets) {
    if (d.address == Address{{0x01, 0, 0, 0x07}} && d.data.size() == 3 && d.data[0] == 87 &&
        d.data[1] == 34) {
      programs.push_back(d.data[2]);
    }
  }
  ASSERT_EQ(programs.size(), 128u);
  EXPECT_EQ(programs.front(), 0);
  EXPECT_EQ(programs.back(), 127);
  EXPECT_EQ(bank->cell(5, 2).trimmed(), QStringLiteral("Card Pad 5"));
  EXPECT_EQ(bank->cell(127, 2).trimmed(), QStringLiteral("Card Pad 127"));
  const auto file = fileBytes(path("ExtCards/Card3Pch.nam"));
  ASSERT_EQ(file.size(), 1664u);
  EXPECT_EQ(std::string(file.begin() + 13 * 7, file.begin() + 13 * 7 + 12), "Card Pad 7  ");
  EXPECT_EQ(file[13 * 7 + 12], 7);
  EXPECT_EQ(rig->session.TransferState, transfer::kNone);
}

// "Find a Sound": a library patch and a user patch by a part of their names, a preset by its
// category; a hit opens in its librarian window or is chosen on the module.
TEST_F(LibraryWindows, FindASoundAcrossLibrariesUserBanksAndPresets) {
  std::vector<Byte> own(2004, 0);
  const std::string name = "Quillon Keys";
  std::copy(name.begin(), name.end(), own.begin());
  own[12] = 2;
  const std::string file = path("Keys.xpl");
  writeBytes(file, items(LibraryKind::kPatch, 2));
  {
    std::vector<Byte> bytes = fileBytes(file);
    bytes.insert(bytes.end(), own.begin(), own.end());
    writeBytes(file, bytes);
  }
  listed(LibraryKind::kPatch, {file});
  build(Mode::kPatch);
  SearchWindow search(rig->context, dir.path().toStdString());
  search.show();
  const auto places = [&] {
    std::vector<std::string> out;
    for (int r = 0; r < search.Hits()->grid()->rowCount(); ++r) {
      out.push_back(search.Hits()->grid()->text(r, 2).toStdString());
    }
    return out;
  };
  QTest::keyClicks(search.Find(), QStringLiteral("QUILL"));
  EXPECT_EQ(places(), std::vector<std::string>{"Keys.xpl 003"});
  EXPECT_EQ(search.Hits()->grid()->text(0, 0), QStringLiteral("Quillon Keys"));

  // A user patch by a part of its name.
  const std::string user = rig->catalogue->patchName(3, bank::kUser);
  ASSERT_GE(user.size(), 6u);
  search.Find()->setText(QString::fromStdString(user.substr(1, 4)));
  const auto hits = places();
  EXPECT_NE(std::find(hits.begin(), hits.end(), "USER 004"), hits.end());

  // A preset by its category's name: every hit of a preset bank has that category.
  int category = 0;
  for (int r = 0; r < 128 && category == 0; ++r) category = rig->catalogue->patchCategory(r, 1);
  ASSERT_GT(category, 0);
  search.Find()->setText(QString::fromStdString(std::string(categoryName(category))));
  int presets = 0;
  for (int r = 0; r < search.Hits()->grid()->rowCount(); ++r) {
    if (search.Hits()->grid()->text(r, 2).startsWith(QStringLiteral("PR-"))) {
      ++presets;
      EXPECT_EQ(search.Hits()->grid()->text(r, 1).toStdString(), categoryName(category));
    }
  }
  EXPECT_GT(presets, 0);

  // The library hit opens in the patch librarian with its item current.
  search.Find()->setText(QStringLiteral("quillon keys"));
  search.openHit(0);
  auto* lib = rig->window<LibraryWindow>(WindowId::Lib_Ptch);
  ASSERT_TRUE(lib->isVisible());
  EXPECT_EQ(lib->librarian().currentPath(), file);
  EXPECT_EQ(lib->LibGrid()->currentRow(), 2);

  // The user patch hit is chosen on the module: its bank select and program.
  search.Find()->setText(QString::fromStdString(user.substr(1, 4)));
  int row = 0;
  while (search.Hits()->grid()->text(row, 2) != QStringLiteral("USER 004")) ++row;
  const std::size_t from = rig->tap.sent.size();
  search.openHit(row);
  rig->settle();
  const auto sets = rig->dataSets(from);
  EXPECT_NE(
      std::find(sets.begin(), sets.end(), test::DataSet{Address{{0x01, 0, 0, 0x07}}, {87, 0, 3}}),
      sets.end());
}

// The find field hides the items whose name or patch category lacks its words, row numbers
// kept; a block copied or deleted while it hides rows of the block takes only the rows shown;
// the filter holds over the refilled grid after a paste; Escape shows every row again.
TEST_F(LibraryWindows, FindFieldHidesOtherItemsAndBlocksTakeOnlyTheShown) {
  const int strings = categoryCode("Strings");
  const auto warm = patch("Warm Pad", 0, 0x21);
  const auto violins = patch("Violins", strings, 0x22);
  const auto padStrings = patch("Pad Strings", 0, 0x23);
  const auto bright = patch("Bright", 0, 0x24);
  const auto soft = patch("Soft Pad", 0, 0x25);
  const std::string file = path("Pads.xpl");
  writeBytes(file, joined({warm, violins, padStrings, bright, soft}));
  listed(LibraryKind::kPatch, {file});
  build(Mode::kPatch);
  LibraryWindow* w = open(LibraryKind::kPatch);
  ASSERT_EQ(w->librarian().items().size(), 5u);
  QLineEdit* find = w->LibFind();
  ASSERT_EQ(find->objectName(), QStringLiteral("LibFind"));
  EXPECT_EQ(find->accessibleName(), QStringLiteral("Find in library"));

  QTest::keyClicks(find, QStringLiteral("strings"));  // by category and by name
  EXPECT_EQ(hiddenRows(w), (std::vector<bool>{true, false, false, true, true}));
  EXPECT_EQ(w->LibGrid()->currentRow(), 1);  // the hidden current row gave way
  find->clear();
  QTest::keyClicks(find, QStringLiteral("PAD"));
  EXPECT_EQ(hiddenRows(w), (std::vector<bool>{false, true, false, true, false}));
  EXPECT_EQ(w->LibFindCount()->text(), QStringLiteral("3 of 5 items"));
  EXPECT_EQ(w->LibGrid()->grid()->text(2, 0), QStringLiteral("3"));  // the library's numbers

  // The whole block chosen: copy and delete take rows 1, 3 and 5 only.
  w->entry("mnuAutoSave")->trigger();
  w->LibGrid()->setCurrentCell(0, 1);
  w->LibGrid()->selectionModel()->select(
      QItemSelection(w->LibGrid()->grid()->index(0, 0), w->LibGrid()->grid()->index(4, 2)),
      QItemSelectionModel::ClearAndSelect);
  w->entry("mnuCopy")->trigger();
  EXPECT_EQ(rig->session.clips.PatchClip.whole, (ClipSlot{warm, padStrings, soft}));
  w->entry("mnuDelete")->trigger();
  const std::vector<LibraryItem> left{violins, bright};
  EXPECT_EQ(w->librarian().items(), left);
  EXPECT_EQ(fileBytes(file), joined({violins, bright}));  // Auto Save wrote what is left
  EXPECT_EQ(hiddenRows(w), (std::vector<bool>{true, true}));
  EXPECT_EQ(w->LibFindCount()->text(), QStringLiteral("0 of 2 items"));
  EXPECT_EQ(w->LibGrid()->currentRow(), -1);

  // Pasted back at the end: the grid is filled anew and the filter still holds.
  w->entry("mnuPaste")->trigger();
  EXPECT_EQ(w->librarian().items().size(), 5u);
  EXPECT_EQ(hiddenRows(w), (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(w->LibFindCount()->text(), QStringLiteral("3 of 5 items"));

  QTest::keyClick(find, Qt::Key_Escape);
  EXPECT_TRUE(find->text().isEmpty());
  EXPECT_EQ(hiddenRows(w), std::vector<bool>(5, false));
  EXPECT_TRUE(w->LibFindCount()->text().isEmpty());
}

// Find Duplicates: disabled below two items; lists each group of items holding the same sound
// (a renamed copy is one); a group chosen from the keyboard becomes current even when the find
// field hid it; "Delete Later Copies" asks, names how many go, and leaves one of each.
TEST_F(LibraryWindows, DuplicatesDialogDeletesLaterCopies) {
  const auto strings = patch("Strings", 0, 0x31);
  const auto pad = patch("Pad", 0, 0x32);
  const auto other = patch("Other", 0, 0x33);
  const auto renamed = [](std::vector<Byte> bytes, const std::string& name) {
    const std::string padded = (name + std::string(12, ' ')).substr(0, 12);
    std::copy(padded.begin(), padded.end(), bytes.begin());
    return bytes;
  };
  const std::string file = path("Dups.xpl");
  const std::string single = path("One.xpl");
  writeBytes(file, joined({strings, renamed(strings, "Strings 2"), pad, renamed(strings, "Pad"),
                           renamed(pad, "Pad 2"), other}));
  writeBytes(single, joined({other}));
  listed(LibraryKind::kPatch, {single, file});
  build(Mode::kPatch);
  LibraryWindow* w = open(LibraryKind::kPatch);
  QAction* dups = w->entry("mnuDuplicates");
  ASSERT_NE(dups, nullptr);
  EXPECT_FALSE(dups->isEnabled());
  EXPECT_FALSE(dups->toolTip().isEmpty());

  w->FileGridLeaveCell(1);
  ASSERT_EQ(w->librarian().items().size(), 6u);
  EXPECT_TRUE(dups->isEnabled());
  w->entry("mnuAutoSave")->trigger();
  dups->trigger();
  DuplicatesDialog* d = w->duplicatesDialog();
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->objectName(), QStringLiteral("Duplicates"));
  ASSERT_EQ(d->list()->count(), 2);
  EXPECT_EQ(d->list()->item(0)->text(), QStringLiteral("1, 2, 4: Strings / Strings 2 / Pad"));
  EXPECT_EQ(d->list()->item(1)->text(), QStringLiteral("3, 5: Pad / Pad 2"));
  EXPECT_TRUE(d->note()->text().contains(QStringLiteral("Names are not compared")));

  QTest::keyClicks(w->LibFind(), QStringLiteral("strings"));
  ASSERT_TRUE(w->LibGrid()->isRowHidden(2));
  d->list()->setCurrentRow(1);
  QTest::keyClick(d->list(), Qt::Key_Return);
  EXPECT_EQ(w->LibGrid()->currentRow(), 2);
  EXPECT_FALSE(w->LibGrid()->isRowHidden(2));
  EXPECT_TRUE(w->LibFind()->text().isEmpty());

  std::string asked;
  bool agree = false;
  DuplicatesDialog::asker() = [&](QWidget*, const std::string& question) {
    asked = question;
    return agree;
  };
  QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
  EXPECT_EQ(w->librarian().items().size(), 6u);  // not agreed: nothing goes
  EXPECT_NE(asked.find("Delete 3 later copies from Dups.xpl?"), std::string::npos) << asked;

  agree = true;
  QTest::mouseClick(d->deleteButton(), Qt::LeftButton);
  const std::vector<LibraryItem> kept{strings, pad, other};
  EXPECT_EQ(w->librarian().items(), kept);
  EXPECT_EQ(fileBytes(file), joined({strings, pad, other}));
  EXPECT_EQ(d->list()->count(), 0);
  EXPECT_EQ(d->note()->text(), QStringLiteral("No two items in Dups.xpl hold the same sound."));
  EXPECT_FALSE(d->deleteButton()->isEnabled());
}

}  // namespace
}  // namespace quillon
