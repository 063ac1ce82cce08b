// The program in-process against the virtual module: windows driven by Qt events, bytes
// checked where they leave for the module.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>

#include "app/application.h"
#include "app/signals.h"
#include "device/address.h"
#include "device/image.h"
#include "device/names.h"
#include "device/sysex.h"
#include "emulator/virtual_module_file.h"
#include "files/file_io.h"
#include "files/image_files.h"
#include "params/effect_editor.h"
#include "params/mfx_catalogue.h"
#include "tests/files/test_files.h"
#include "tests/support/rig.h"
#include "tests/support/temp_dir.h"
#include "windows/banks/bn_patch.h"
#include "windows/files/data_file_window.h"
#include "windows/framework/controls.h"
#include "windows/framework/grid_model.h"
#include "windows/framework/name_box.h"
#include "windows/framework/show_message.h"
#include "windows/library/library_window.h"
#include "windows/main/amain.h"
#include "windows/main/vpiano.h"
#include "windows/midi/log_midi.h"
#include "windows/midi/midi_ioi.h"
#include "windows/midi/midi_menu.h"
#include "windows/mixer/mixer_panel.h"
#include "windows/patch/e_tone.h"
#include "windows/patch/f_patch.h"
#include "windows/setup/expansion_setup.h"
#include "windows/transfer/bulk_dialog.h"

namespace quillon {
namespace {

using Recorder = test::Tap;

// Each test starts a fresh application whose data folder is a temporary folder, with system MIDI
// off and no splash. Every message the application sends then passes through the recorder, which
// the tests clear and read.
class AppTest : public ::testing::Test {
 protected:
  // The application goes before the recorder: the session holds the recorder as its output, and
  // the recorder is built on the application's paced port.
  void TearDown() override {
    app.reset();
    recorder.reset();
  }
  // The order matters. The recorder becomes the output only after the start-up routine. The test
  // then waits up to 10 s for the module's identity to come online, and settles, so every test
  // begins with nothing in flight.
  void startApp(const std::string& commandLine = {}) {
    AppOptions o;
    o.dataDir = dir.path().string();
    o.systemMidi = false;
    o.splashMs = 0;
    o.commandLine = commandLine;
    app = std::make_unique<Application>(o);
    app->link.setModel(LinkModel{});  // no cable time: the tests need not wait for it
    ASSERT_TRUE(app->start());
    app->startupRoutine();
    // Taken before anything else can write to the panel, so a test can see what the start-up
    // alone, for example a command-line file, left there.
    panel4AtStart = app->mainWindow()->statusPanel(4)->text().toStdString();
    recorder = std::make_unique<Recorder>(app->paced);
    app->session.setOutput(recorder.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->engine.identity.online(); }, 10000));
    settle();
  }
  // Until the start-up's requests are answered and nothing waits to leave.
  void settle() {
    // Done when no transfer runs and the paced queue is empty. The extra 20 ms lets events posted
    // by the last answers run as well.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return app->session.TransferState == transfer::kNone && app->paced.pending() == 0; },
        10000));
    QTest::qWait(20);
  }
  AMAIN& main() { return *app->mainWindow(); }
  // Key events go to the focused widget, or to the main window when nothing has focus, so they
  // reach the program either way.
  QWidget* keyTarget() {
    QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus : app->mainWindow();
  }
  // Matches the whole text, accelerator ampersand included, against every action under the main
  // window. It gives nullptr when none matches, and the tests trigger the result directly.
  QAction* menuAction(const QString& text) {
    for (QAction* a : main().findChildren<QAction*>()) {
      if (a->text() == text) return a;
    }
    return nullptr;
  }

  test::TempDir dir;
  std::unique_ptr<Application> app;
  std::unique_ptr<Recorder> recorder;
  std::string panel4AtStart;
};

TEST_F(AppTest, PatchesViewSendsSoundModeOneAndPlacesThePatchPanelSystemViewLeavesTheMode) {
  startApp();
  QWidget* perform = main().panel(WindowId::D_Perform);
  ASSERT_NE(perform, nullptr);
  menuAction(QStringLiteral("&Performance"))->trigger();
  EXPECT_TRUE(perform->isVisible());
  EXPECT_EQ(app->session.edit.EditMode, Mode::kPerformance);

  // Cleared first, so the front of the log is the first message the view switch sends.
  recorder->sent.clear();
  menuAction(QStringLiteral("Pa&tches"))->trigger();
  // The setup's sound mode first; the patch panel then asks for its block as it opens.
  ASSERT_FALSE(recorder->sent.empty());
  // Header F0 41 10 00 10, command 12 (a data set), address 01 00 00 00, value 01. The checksum is
  // 7E: the address and data bytes sum to 2, and 128 - 2 = 126.
  EXPECT_EQ(recorder->sent.front(), (Message{0xF0, 0x41, 0x10, 0x00, 0x10, 0x12, 0x01, 0x00, 0x00,
                                             0x00, 0x01, 0x7E, 0xF7}));
  EXPECT_EQ(app->session.edit.EditMode, Mode::kPatch);
  EXPECT_FALSE(perform->isVisible());
  QWidget* patch = main().panel(WindowId::F_Patch);
  QWidget* bank = main().panel(WindowId::Bn_PATCH);
  ASSERT_NE(patch, nullptr);
  EXPECT_TRUE(patch->isVisible());
  // The patch window alone is shown; the tone window is only placed.
  EXPECT_EQ(app->session.windows.WinState(WindowId::F_Patch), 2);
  EXPECT_EQ(app->session.windows.WinState(WindowId::E_Tone), 0);  // placed, not shown
  EXPECT_EQ(patch->pos(), QPoint(0, 0));
  // The bank panel sits directly to the right of the patch panel, at its width.
  EXPECT_EQ(bank->pos(), QPoint(patch->width(), 0));
  EXPECT_TRUE(main().viewButton(2)->isChecked());

  recorder->sent.clear();
  menuAction(QStringLiteral("&System"))->trigger();
  EXPECT_EQ(app->session.edit.EditMode, Mode::kPatch);
  // The system window shows and asks for the system; the sound mode is left as it is.
  ASSERT_NE(app->host().window(WindowId::A_SYS), nullptr);
  EXPECT_TRUE(app->host().isVisible(WindowId::A_SYS));
  // Byte 5 is the command byte, where the data set at 631 holds 0x12. Here every message is
  // checked to be anything but a data set.
  for (const Message& m : recorder->sent) {
    ASSERT_GT(m.size(), 5u);
    EXPECT_NE(m[5], 0x12) << "a data set";
  }
  EXPECT_TRUE(patch->isVisible());

  // The module chose a performance: the performance view follows.
  app->views.windowAction(action::SwitchToPerformance{});
  EXPECT_EQ(app->session.edit.EditMode, Mode::kPerformance);
  EXPECT_FALSE(patch->isVisible());
}

TEST_F(AppTest, AViewButtonsAccessibleToggleSwitchesTheViewToTheRhythmPanelAndItsBanks) {
  startApp();
  // The view button is driven through its accessible toggle action, as an assistive tool would
  // drive it, rather than by a click.
  QAccessibleInterface* rhythm = QAccessible::queryAccessibleInterface(main().viewButton(3));
  ASSERT_NE(rhythm, nullptr);
  ASSERT_NE(rhythm->actionInterface(), nullptr);
  rhythm->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_EQ(app->session.edit.EditMode, Mode::kRhythm);
  EXPECT_TRUE(main().viewButton(3)->isChecked());
  EXPECT_FALSE(main().viewButton(2)->isChecked());
  QWidget* panel = main().panel(WindowId::RR_Rhythm);
  QWidget* banks = main().panel(WindowId::Bn_RHYTHM);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(banks, nullptr);
  EXPECT_TRUE(panel->isVisible());
  EXPECT_TRUE(banks->isVisible());
  EXPECT_FALSE(main().panel(WindowId::R_Tone)->isVisible());
  EXPECT_EQ(panel->pos(), QPoint(0, 0));
  EXPECT_EQ(banks->pos(), QPoint(panel->width(), 0));
  // Toggled again, the shown view's button stays pressed and the view stays.
  rhythm->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
  EXPECT_TRUE(main().viewButton(3)->isChecked());
  EXPECT_EQ(app->session.edit.EditMode, Mode::kRhythm);
}

TEST_F(AppTest, ComputerKeysPlayThroughTheWindows) {
  startApp();
  recorder->sent.clear();
  // Key X plays note 48 (0x30) at velocity 100. The auto-repeated press sends nothing, and the
  // release sends the matching note off.
  QTest::keyPress(keyTarget(), Qt::Key_X);
  QTest::keyPress(keyTarget(), Qt::Key_X, Qt::NoModifier, -1);  // held: nothing more
  QTest::keyRelease(keyTarget(), Qt::Key_X);
  EXPECT_EQ(recorder->sent, (std::vector<Message>{{0x90, 0x30, 0x64}, {0x80, 0x30, 0x00}}));
  EXPECT_EQ(main().statusPanel(3)->text().toStdString(), "Play Chn. 1 K: C3 V: 100");

  // The release uses the octave current at the release.
  recorder->sent.clear();
  // R lowers the octave, so X plays 36. T raises it back, so the release of the same key sends
  // note off for 48 rather than 36.
  QTest::keyClick(keyTarget(), Qt::Key_R);
  QTest::keyPress(keyTarget(), Qt::Key_X);
  QTest::keyClick(keyTarget(), Qt::Key_T);
  QTest::keyRelease(keyTarget(), Qt::Key_X);
  EXPECT_EQ(recorder->sent, (std::vector<Message>{{0x90, 36, 100}, {0x80, 48, 0}}));

  recorder->sent.clear();
  // Space sends all notes off (controller 0x7B) on each of the 16 channels, from B0 to BF in
  // order.
  QTest::keyClick(keyTarget(), Qt::Key_Space);
  ASSERT_EQ(recorder->sent.size(), 16u);
  EXPECT_EQ(recorder->sent.front(), (Message{0xB0, 0x7B, 0x00}));
  EXPECT_EQ(recorder->sent.back(), (Message{0xBF, 0x7B, 0x00}));

  // The keypad plus takes 121 to 126 yet leaves 122 as it is. A step that would pass 126 is not
  // taken, and the piano's slider follows the new value.
  app->player.setVelocity(121);
  QTest::keyClick(keyTarget(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(app->player.velocity(), 126);
  EXPECT_EQ(main().piano()->VolS->value(), 126);
  app->player.setVelocity(122);
  QTest::keyClick(keyTarget(), Qt::Key_Plus, Qt::KeypadModifier);
  EXPECT_EQ(app->player.velocity(), 122);

  // Shift+Insert opens the command log window.
  QTest::keyClick(keyTarget(), Qt::Key_Insert, Qt::ShiftModifier);
  EXPECT_TRUE(main().commandLog()->isVisible());
}

TEST_F(AppTest, PianoDragPlaysAndAMoveWithoutTheButtonReleases) {
  startApp();
  PianoKeys* keys = main().piano()->keys();
  auto at = [&](int note) { return keys->keyCenter(note); };
  recorder->sent.clear();
  // The press at 60 and the drag with the left button held play 62 without releasing 60. Only the
  // move with no button releases them both, in the order they were pressed.
  QTest::mousePress(keys, Qt::LeftButton, Qt::NoModifier, at(60));
  QMouseEvent drag(QEvent::MouseMove, at(62), keys->mapToGlobal(at(62)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(keys, &drag);
  EXPECT_TRUE(keys->marked(62));
  QMouseEvent free(QEvent::MouseMove, at(64), keys->mapToGlobal(at(64)), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(keys, &free);
  EXPECT_EQ(recorder->sent,
            (std::vector<Message>{{0x90, 60, 100}, {0x90, 62, 100}, {0x80, 60, 0}, {0x80, 62, 0}}));
  EXPECT_FALSE(keys->marked(62));
}

TEST_F(AppTest, TheSamePortForKeyboardAndModuleInputIsRefused) {
  startApp();
  MIDI_IOI* setup = main().midiSetup();
  ASSERT_GE(setup->cbi->count(), 1);
  // Index 0 for both the module input and the keyboard, with the keyboard box unticked, so the
  // click below asks for the same port twice.
  setup->cbi->setCurrentIndex(0);
  setup->cbk->setCurrentIndex(0);
  setup->ChKbd->setChecked(false);
  const auto before = streamedMessages().size();
  setup->ChKbd->click();
  // Exactly one message explains the refusal, and the box ends unticked.
  ASSERT_EQ(streamedMessages().size(), before + 1);
  EXPECT_EQ(streamedMessages().back(),
            "Setting Keyboard Controller and Midi In XV to the same port is not allowed!");
  EXPECT_FALSE(setup->ChKbd->isChecked());
  EXPECT_EQ(setup->cbi->itemText(setup->cbi->count() - 1).toStdString(), "Quillon Virtual Module");
  EXPECT_EQ(setup->windowTitle().toStdString(),
            "MIDI OK - Roland XV-5050, Soft Ver.01.00 *** Dev. ID: 17");
  // The module's part count, learnt by asking for part 17.
  app->module.setPartCount(32);
  setup->Test_IO->click();
  EXPECT_TRUE(QTest::qWaitFor(
      [&] { return setup->Parts->text() == QStringLiteral("Module parts: 32"); }, 10000));
}

// The session's output is the paced port again, so disabling it really cuts the output.
TEST_F(AppTest, PlayingIntoADisabledOutputSaysSoOnceAndGoesOn) {
  startApp();
  app->session.setOutput(&app->paced);
  MIDI_IOI* setup = main().midiSetup();
  const auto before = streamedMessages().size();
  setup->Disable_IO->click();  // its identity request goes nowhere
  EXPECT_FALSE(app->paced.isOpen());
  EXPECT_EQ(main().statusPanel(1)->text(), QStringLiteral("OFF-LINE"));
  // Each of the sixteen refused messages would be said alike, yet only one message appears.
  QTest::keyClick(keyTarget(), Qt::Key_Space);  // sixteen messages, all refused alike
  EXPECT_EQ(streamedMessages().size(), before + 1);
  // Enabled again, the identity request must bring the module back online.
  setup->Enable_IO->click();
  EXPECT_TRUE(QTest::qWaitFor([&] { return app->engine.identity.online(); }, 10000));
}

// The menu "Edit" the right button last popped up, with its entries' texts.
QMenu* shownEditMenu() {
  // Searches the top-level widgets because a popup menu is a window of its own; only the visible
  // menu named EditMenu counts.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* m = qobject_cast<QMenu*>(w);
        m && m->objectName() == QLatin1String("EditMenu") && m->isVisible()) {
      return m;
    }
  }
  return nullptr;
}
QStringList entries(QMenu* menu) {
  // Separators are left out, and a disabled entry gets " (off)", so one list comparison checks
  // both the texts and which entries can be used.
  QStringList texts;
  for (QAction* a : menu->actions()) {
    if (!a->isSeparator())
      texts << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
  }
  return texts;
}
void rightClick(QWidget* w, QPoint at) {
  // A mouse-reason context-menu event at the widget-local point, with the matching global
  // position, as a right-button press produces.
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, w->mapToGlobal(at));
  QApplication::sendEvent(w, &event);
}

TEST_F(AppTest, EditKeysAndMenusCopyAndPasteWhereTheyAreAndWinOverTheMainWindowsKeys) {
  startApp();
  // A modal dialog opened by a main-window shortcut would be a key taken from the bank window.
  QStringList dialogs;
  // Every 50 ms, any modal window is recorded by title and text and then closed. A dialog opened
  // by a key the main window took would show up here, and the test expects none.
  QTimer closer;
  QObject::connect(&closer, &QTimer::timeout, [&dialogs] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      dialogs << modal->windowTitle() + QStringLiteral(": ") + (box ? box->text() : QString());
      modal->close();
    }
  });
  closer.start(50);
  // Reads a user patch, counted from 0, out of the virtual module's memory, so user(4) is user
  // patch 5.
  auto user = [&](int n) { return readItem(app->module.memory(), ItemKind::kUserPatch, n); };
  // Also waits for the operation window to go, allowing 20 s for the module's answers.
  auto settled = [&] {
    return QTest::qWaitFor(
        [&] {
          return app->session.TransferState == transfer::kNone &&
                 !app->engine.RPQ.window().visible && app->paced.pending() == 0;
        },
        20000);
  };

  // The operation window comes and goes: the main window is made active again for the keys.
  auto focus = [&](QWidget* w) {
    // Activates the widget's window and waits for it, then focuses the widget. Keys sent before
    // the window is active could go elsewhere.
    QWidget* window = w->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }, 5000));
    w->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), w);
  };

  menuAction(QStringLiteral("Pa&tches"))->trigger();
  auto* banks = dynamic_cast<Bn_PATCH*>(main().panel(WindowId::Bn_PATCH));
  ASSERT_NE(banks, nullptr);
  banks->showBank(0);
  banks->grid()->setCurrentCell(4, 2);  // user patch 5, chosen on the module
  ASSERT_TRUE(settled());
  focus(banks->grid());

  // Ctrl+R renames the row (not "Receive Data From XV"); Escape leaves it as it was.
  QTest::keyClick(banks->grid(), Qt::Key_R, Qt::ControlModifier);
  EXPECT_TRUE(banks->RenTxt()->isVisible());
  // Ends the rename without changing the name, so the later checks see the patch's own name.
  banks->endRename();
  focus(banks->grid());
  // Ctrl+T copies the row's patch (not "Transmit Data To XV"): what the module holds.
  QTest::keyClick(banks->grid(), Qt::Key_T, Qt::ControlModifier);
  ASSERT_TRUE(settled());
  ASSERT_EQ(app->session.clips.PatchClip.whole.size(), 1u);
  {
    // Common, effects, tone mix table and tones: a four-tone patch's split keys are not asked.
    const auto& clip = app->session.clips.PatchClip.whole.front();
    const auto held = user(4);
    ASSERT_EQ(clip.size(), held.size());
    // Only the first 948 bytes are compared. The rest of the item is the part the copy does not
    // ask for.
    EXPECT_TRUE(std::equal(clip.begin(), clip.begin() + 948, held.begin()));
  }
  // Ctrl+V pastes and writes it into user patch 9.
  ASSERT_NE(user(8), user(4));
  banks->grid()->setCurrentCell(8, 2);
  ASSERT_TRUE(settled());
  focus(banks->grid());
  QTest::keyClick(banks->grid(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(settled());
  EXPECT_EQ(user(8), user(4));
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QStringLiteral(", ")).toStdString();

  // The right button on a row: the bank form of the menu; a preset bank takes no paste.
  const QString name = QString::fromStdString(itemName(user(4)));
  rightClick(banks,
             banks->grid()->viewport()->mapTo(banks, banks->grid()->cellRect(8, 2).center()));
  QMenu* menu = shownEditMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu),
            (QStringList{"&Copy", "&Paste + Write " + name, "&Send To Buffer", "&Rename"}));
  menu->close();
  // Bank 1 is a preset bank. Copy stays usable there, while paste, send and rename are offered but
  // off.
  banks->showBank(1);
  ASSERT_TRUE(settled());
  rightClick(banks,
             banks->grid()->viewport()->mapTo(banks, banks->grid()->cellRect(2, 2).center()));
  menu = shownEditMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{"&Copy", "&Paste + Write " + name + " (off)",
                                        "&Send To Buffer (off)", "&Rename (off)"}));
  menu->close();
  ASSERT_TRUE(settled());

  // The patch panel: Ctrl+C copies the patch being edited and the operation window goes once
  // the module has answered; Ctrl+V sends it back, block by block.
  auto* patch = dynamic_cast<F_Patch*>(main().panel(WindowId::F_Patch));
  ASSERT_NE(patch, nullptr);
  // Switches the patch panel to EDIT, so the copy takes the patch being edited.
  patch->selectSwitch();  // EDIT
  ASSERT_TRUE(settled());
  focus(patch->SelectSw());
  // Cleared, so the single clip found below comes from this copy.
  app->session.clips.PatchClip.whole.clear();
  QTest::keyClick(patch->SelectSw(), Qt::Key_C, Qt::ControlModifier);
  ASSERT_TRUE(settled());
  ASSERT_EQ(app->session.clips.PatchClip.whole.size(), 1u);
  // The temporary patch in the module's memory is what the copy must have fetched; as before, only
  // the first 948 bytes are compared.
  const auto temporary = readItem(app->module.memory(), ItemKind::kPatch, kTemporaryIndex);
  EXPECT_TRUE(std::equal(temporary.begin(), temporary.begin() + 948,
                         app->session.clips.PatchClip.whole.front().begin()));
  recorder->sent.clear();
  QTest::keyClick(patch->SelectSw(), Qt::Key_V, Qt::ControlModifier);
  ASSERT_TRUE(settled());
  // Common, MFX, chorus, reverb, the tone mix table and four tones of a four-tone patch.
  EXPECT_EQ(recorder->sent.size(), 9u);
  rightClick(patch, QPoint(5, 5));
  menu = shownEditMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu),
            (QStringList{"&Copy", "&Paste " + QString::fromStdString(itemName(temporary))}));
  menu->close();

  // The tone panel's block menu copies tone 2 and pastes it into tone 4.
  auto* tone = dynamic_cast<E_Tone*>(main().panel(WindowId::E_Tone));
  ASSERT_NE(tone, nullptr);
  // Selector index 1 is tone 2. With nothing copied yet, the paste entry is off.
  app->params.select(Selector::kTone, 1);
  rightClick(tone, QPoint(5, 5));
  menu = shownEditMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(entries(menu), (QStringList{"&Copy Tone", "&Paste Tone (off)"}));
  menu->actions().front()->trigger();
  ASSERT_TRUE(settled());
  // Tone 4, the paste target, is index 3.
  app->params.select(Selector::kTone, 3);
  recorder->sent.clear();
  rightClick(tone, QPoint(5, 5));
  menu = shownEditMenu();
  ASSERT_NE(menu, nullptr);
  menu->actions().at(1)->trigger();
  ASSERT_TRUE(settled());
  // Reads the whole 137-byte tone block of the temporary patch for the given tone index, straight
  // from the module.
  const auto tones = [&](int t) {
    return readBlock(app->module.memory(), {ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, t},
                     0, 137);
  };
  EXPECT_EQ(tones(3), tones(1));
  EXPECT_TRUE(dialogs.isEmpty()) << dialogs.join(QStringLiteral(", ")).toStdString();
}

TEST_F(AppTest, TheMixerShowsTheFaceOfTheModeAndNeverPullsAHeldStrip) {
  startApp();
  menuAction(QStringLiteral("Pa&tches"))->trigger();
  QAction* command = menuAction(QStringLiteral("MIXER"));
  ASSERT_NE(command, nullptr);
  command->trigger();
  auto* mixer = dynamic_cast<MixerPanel*>(main().panel(WindowId::MIXER));
  ASSERT_NE(mixer, nullptr);
  ASSERT_TRUE(mixer->isVisible());
  // In the patch view the mixer shows its tone face, with 121 rows, and the tone mixer window
  // counts as open.
  EXPECT_TRUE(mixer->face(MixerFace::kTone)->isVisible());
  EXPECT_FALSE(mixer->face(MixerFace::kPart)->isVisible());
  EXPECT_EQ(mixer->rows(MixerFace::kTone)->count(), 121);
  EXPECT_TRUE(app->session.windows.isOpen(WindowId::MixerT));

  // The tone strips of a row: tone 2's level moved on the strip goes to tone 2's offset.
  const auto& rows = app->params.mixer().rows(MixerFace::kTone);
  // The row with offset 0 is the tone level that the strips edit.
  const auto toneLevel =
      std::find_if(rows.begin(), rows.end(), [](const MixRow& r) { return r.offset == 0; });
  ASSERT_NE(toneLevel, rows.end());
  mixer->rows(MixerFace::kTone)->setCurrentRow(static_cast<int>(toneLevel - rows.begin()));
  QSlider* tone2 = mixer->strip(MixerFace::kTone, 1);
  recorder->sent.clear();
  // One single step up on tone 2's strip (index 1). After settling, the module's memory must hold
  // the strip's new value at tone 2's offset 0.
  tone2->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  const int moved = tone2->value();
  settle();
  const BlockRef tone2Block{ItemKind::kPatch, kTemporaryIndex, BlockId::kTone, 1};
  EXPECT_EQ(readBlock(app->module.memory(), tone2Block, 0, 1).front(), moved);
  // Held: a value for tone 2 from the module shows in its label, the strip stays.
  auto fromModule = [&](int value) {
    const Byte data[] = {static_cast<Byte>(value)};
    writeBlock(app->module.memory(), tone2Block, 0, data);
    app->engine.dispatcher.onModuleInput(
        frameDT1(makeSyxHeader(app->session.deviceId()), *parameterAddress(tone2Block, 0), data));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app->session.ParamQueue.empty(); }, 5000));
  };
  // While a strip is held, a received value only updates the label, so the strip under the user's
  // pointer never jumps.
  app->session.edit.MixerDrag = true;
  fromModule(5);
  EXPECT_EQ(tone2->value(), moved);
  EXPECT_EQ(mixer->value(MixerFace::kTone, 1)->text(), QStringLiteral("5"));
  // Released, the strip follows the received value.
  app->session.edit.MixerDrag = false;
  fromModule(6);
  EXPECT_EQ(tone2->value(), 6);

  // The face follows the mode: the performance shows its parts' strips; a step applies.
  menuAction(QStringLiteral("&Performance"))->trigger();
  EXPECT_TRUE(mixer->face(MixerFace::kPart)->isVisible());
  EXPECT_FALSE(mixer->face(MixerFace::kTone)->isVisible());
  EXPECT_FALSE(app->session.windows.isOpen(WindowId::MixerT));
  // A seventeenth part strip (index 16) shows only when the module has 32 parts.
  EXPECT_EQ(mixer->strip(MixerFace::kPart, 15)->isVisible(), true);
  EXPECT_EQ(mixer->strip(MixerFace::kPart, 16)->isVisible(), app->session.partCount() == 32);
  const auto& partRows = app->params.mixer().rows(MixerFace::kPart);
  // The part row with offset 7 is edited here, and the value the key sets must reach part 3's
  // block at offset 7.
  const auto level =
      std::find_if(partRows.begin(), partRows.end(), [](const MixRow& r) { return r.offset == 7; });
  ASSERT_NE(level, partRows.end());
  mixer->rows(MixerFace::kPart)->setCurrentRow(static_cast<int>(level - partRows.begin()));
  QSlider* part3 = mixer->strip(MixerFace::kPart, 2);
  part3->setFocus();
  // A key step moves the strip without a drag, so MixerDrag must stay false afterwards.
  QTest::keyClick(part3, Qt::Key_Up);
  settle();
  EXPECT_FALSE(app->session.edit.MixerDrag);
  EXPECT_EQ(
      readBlock(app->module.memory(), ParamEditor::perfBlock(BlockId::kPart, 2), 7, 1).front(),
      part3->value());

  // The same command closes the mixer, and the part mixer window no longer counts as open.
  command->trigger();
  EXPECT_FALSE(mixer->isVisible());
  EXPECT_FALSE(app->session.windows.isOpen(WindowId::MixerP));
}

TEST_F(AppTest, TheBankMenuReceivesTheUserPatchNames) {
  startApp();
  QMenu* ptb = main().midiMenu()->PTB;
  ASSERT_NE(ptb, nullptr);
  // The menu's first entry starts a scan of names, so the transfer state changes at once; the scan
  // may take up to a minute.
  ptb->actions().front()->trigger();
  EXPECT_EQ(app->session.TransferState, transfer::kNameScan);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return app->session.TransferState == transfer::kNone; }, 60000));
  // User patch index 127, the last one, must hold the module's name, twelve characters padded with
  // spaces.
  EXPECT_EQ(itemName(readBlock(app->session.images,
                               {ItemKind::kUserPatch, 127, BlockId::kCommon, 0}, 0, 12)),
            "INIT PATCH  ");
}

TEST_F(AppTest, APresetChosenOnTheVirtualModuleSaysOnceThatItHoldsNoFactorySounds) {
  startApp();
  main().viewSwitch(2);
  settle();
  auto* banks = dynamic_cast<Bn_PATCH*>(main().panel(WindowId::Bn_PATCH));
  ASSERT_NE(banks, nullptr);
  // A user patch: the module holds it, nothing to say.
  banks->showBank(0);
  banks->PCGrid()->setCurrentCell(2, 2);
  settle();
  EXPECT_FALSE(main().noticeLabel()->isVisible());
  // PR-A 002: said once.
  banks->showBank(1);
  banks->PCGrid()->setCurrentCell(1, 2);
  settle();
  EXPECT_TRUE(main().noticeLabel()->text().contains(QStringLiteral("no factory sounds")));
  // The notice is cleared. Choosing a second preset must leave it empty, which shows it is said
  // once, not once per preset.
  main().notice({});
  banks->PCGrid()->setCurrentCell(2, 2);
  settle();
  EXPECT_TRUE(main().noticeLabel()->text().isEmpty());
}

TEST_F(AppTest, TheLogShowsTheLast250Messages) {
  startApp();
  app->session.SentLog.clear();
  for (int i = 1; i <= 251; ++i) {
    // Each number from 1 to 251 is split into two 7-bit bytes, i / 128 and i % 128.
    app->session.SentLog.add(
        Message{0xF0, static_cast<Byte>(i / 128), static_cast<Byte>(i % 128), 0xF7});
  }
  LogMidi* log = main().commandLog();
  log->rebuild();
  const QStringList lines = log->Text1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 250);
  // The oldest message is dropped, so the first line is i = 2. The last is i = 251, which gives
  // bytes 1 and 123, shown in hex without a leading zero as 1 and 7B.
  EXPECT_EQ(lines.front(), QStringLiteral("F0,0,2,F7"));
  EXPECT_EQ(lines.back(), QStringLiteral("F0,1,7B,F7"));
}

TEST_F(AppTest, BulkReceiveOfThePatchBankMovesTheBarAndEndsReceived) {
  startApp();
  BulkDialog dialog(app->context(), BulkDialog::Kind::kReceive, &main());
  dialog.show();
  // The start button stays off until a type is chosen; TypeCh[2] picks the patch bank.
  EXPECT_FALSE(dialog.SSCommand1->isEnabled());
  dialog.TypeCh[2]->click();
  EXPECT_TRUE(dialog.SSCommand1->isEnabled());
  dialog.SSCommand1->click();
  // While the transfer runs, the second button reads STOP. Once the transfer has ended it reads
  // EXIT.
  EXPECT_EQ(dialog.SSCommand2->text(), QStringLiteral("STOP"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.StaText->text() == QStringLiteral("Received!"); },
                              120000));
  EXPECT_GE(dialog.highestProgress(), 100);
  EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.SSCommand2->text() == QStringLiteral("EXIT"); }));
  // The received bank reaches the program's own images; the last user patch carries the module's
  // name.
  EXPECT_EQ(itemName(readBlock(app->session.images,
                               {ItemKind::kUserPatch, 127, BlockId::kCommon, 0}, 0, 12)),
            "INIT PATCH  ");
  dialog.SSCommand2->click();
  // Closing with EXIT clears the session's open-dialog flag.
  EXPECT_FALSE(app->session.BulkDialogOpen);
}

TEST_F(AppTest, BulkDialogsTickTheLastChoiceAgain) {
  startApp();
  for (const bool transmit : {false, true}) {
    SCOPED_TRACE(transmit ? "transmit" : "receive");
    std::vector<int> ticked;  // what each opening shows ticked
    for (int round = 0; round < 2; ++round) {
      // Queued before the dialog opens, because the dialog runs a modal loop and would not return
      // until closed. The timer fires inside that loop.
      QTimer::singleShot(0, &main(), [&] {
        auto* d = dynamic_cast<BulkDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        int shown = 0;
        for (int n = 1; n <= 5; ++n) {
          if (d->TypeCh[static_cast<std::size_t>(n)]->isChecked()) shown = n;
        }
        ticked.push_back(shown);
        // With nothing ticked, type 3 is ticked before cancelling, so the second opening must show
        // 3 ticked.
        if (shown == 0) d->TypeCh[3]->click();
        d->SSCommand2->click();  // CANCEL
      });
      if (transmit) {
        main().transmitData();
      } else {
        main().receiveData();
      }
    }
    EXPECT_EQ(ticked, (std::vector<int>{0, 3}));
  }
}

// The "&Librarians" menu opens the patch librarian; its list of files is written at the exit
// and read at the next start.
TEST_F(AppTest, ALibrarysListOfFilesOutlivesTheRun) {
  // The file chooser is replaced, so every file dialog of the librarian answers with this path
  // without showing.
  startApp();
  const std::string file = dir.file("Strings.xpl");
  LibraryWindow::fileChooser() = [&](const FileDialogSetup&, DialogUse) {
    return std::optional<std::string>(file);
  };
  QAction* open = menuAction(QStringLiteral("&Patch Librarian"));
  ASSERT_NE(open, nullptr);
  open->trigger();
  auto* lib = dynamic_cast<LibraryWindow*>(app->host().window(WindowId::Lib_Ptch));
  ASSERT_NE(lib, nullptr);
  EXPECT_TRUE(lib->isVisible());
  // A new library, one item added, and then saved to the chosen path.
  lib->entry("mnuNew")->trigger();
  lib->entry("mnuAdd")->trigger();
  settle();
  ASSERT_EQ(lib->librarian().items().size(), 1u);
  lib->entry("mnuSave")->trigger();
  // Reset, so no later dialog reaches this test's locals.
  LibraryWindow::fileChooser() = {};
  main().close();
  const auto list = readWholeFile(dir.file("pch_lib.ini"), 1 << 20);
  ASSERT_TRUE(list.bytes);
  // The list file holds just the saved path, ended by CR LF.
  EXPECT_EQ(std::string(list.bytes->begin(), list.bytes->end()), file + "\r\n");
  app.reset();
  startApp();
  auto* again = dynamic_cast<LibraryWindow*>(app->host().window(WindowId::Lib_Ptch));
  ASSERT_NE(again, nullptr);
  app->host().show(WindowId::Lib_Ptch);
  // After the restart, the librarian holds the saved library with its one item.
  ASSERT_EQ(again->librarian().items().size(), 1u);
  EXPECT_EQ(again->librarian().currentPath(), file);
}

// Each librarian opens from the "&Librarians" menu, and no two entries of the menu share an
// accelerator.
TEST_F(AppTest, TheLibrariansMenuOpensEveryLibrarian) {
  startApp();
  QMenu* libs = nullptr;
  for (QAction* a : main().menuBar()->actions()) {
    if (a->text() == QStringLiteral("&Librarians")) libs = a->menu();
  }
  ASSERT_NE(libs, nullptr);
  // Each accelerator is the character after the first ampersand, lowercased. A repeat fails the
  // insert and names the entry.
  std::set<QChar> keys;
  for (QAction* a : libs->actions()) {
    if (a->isSeparator()) continue;
    const qsizetype amp = a->text().indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0) << a->text().toStdString();
    EXPECT_TRUE(keys.insert(a->text().at(amp + 1).toLower()).second)
        << a->text().toStdString() << " shares its accelerator";
  }
  const std::pair<const char*, WindowId> entries[] = {{"&Patch Librarian", WindowId::Lib_Ptch},
                                                      {"&MultiFX Librarian", WindowId::Lib_MFX},
                                                      {"&Rhythm Tone Librarian", WindowId::Lib_Rhm},
                                                      {"&Chorus Librarian", WindowId::Lib_Chorus},
                                                      {"Re&verb Librarian", WindowId::Lib_Rev}};
  for (const auto& [text, id] : entries) {
    QAction* open = nullptr;
    for (QAction* a : libs->actions()) {
      if (a->text() == QString::fromLatin1(text)) open = a;
    }
    ASSERT_NE(open, nullptr) << text;
    open->trigger();
    // Each entry must open its own librarian window; it is hidden again before the next one opens.
    auto* lib = dynamic_cast<LibraryWindow*>(app->host().window(id));
    ASSERT_NE(lib, nullptr) << text;
    EXPECT_TRUE(lib->isVisible()) << text;
    lib->hide();
  }
}

TEST_F(AppTest, LoadAndSaveWindowsHoldTheModuleInputWhileTheFileDialogIsOpen) {
  startApp();
  const std::string source = std::string(QUILLON_FILES_TEST_DATA) + "/valid/patch.xvt";
  std::vector<std::pair<std::string, bool>> asked;  // title, Receiving while asked
  // Records each dialog's title and whether module input was being received while it was open. A
  // load picks the test patch; a save picks a path in folders that do not exist.
  DataFileWindow::fileChooser() = [&](const FileDialogSetup& setup, DialogUse use) {
    asked.emplace_back(setup.title, app->in.receiving());
    return std::optional<std::string>(use == DialogUse::kLoad ? source
                                                              : dir.file("out/none/saved.xvt"));
  };
  {
    DataFileWindow load(app->context(), DialogUse::kLoad, &main());
    EXPECT_TRUE(load.Check1[0]->isChecked());
    load.Check1[6]->click();  // "Single Patch"
    EXPECT_FALSE(load.Check1[0]->isChecked());
    // Loaded as a single patch, so the temporary patch must equal the file's bytes.
    load.ok();
  }
  EXPECT_EQ(readItem(app->session.images, ItemKind::kPatch, kTemporaryIndex),
            *readWholeFile(source, 1 << 20).bytes);
  {
    DataFileWindow save(app->context(), DialogUse::kSave, &main());
    save.Check1[6]->click();
    // The save cannot create the folders, so it fails with a message.
    save.ok();  // into a folder that does not exist
  }
  DataFileWindow::fileChooser() = nullptr;
  ASSERT_EQ(asked.size(), 2u);
  // Input was held during both dialogs, and it is received again afterwards.
  EXPECT_EQ(asked[0], (std::pair<std::string, bool>{"Load XV-5080 Single Patch File", false}));
  EXPECT_EQ(asked[1], (std::pair<std::string, bool>{"Save XV-5080 Single Patch File", false}));
  EXPECT_TRUE(app->in.receiving());
  EXPECT_EQ(streamedMessages().back(), "Can't Save XV-5080 Single Patch File\r\n(2004)");
}

TEST_F(AppTest, AShortCommandLineIsIgnoredAndAQuotedPathIsLoaded) {
  // A four-character command line is no path, so nothing is loaded and panel 4 stays empty.
  startApp("abcd");
  EXPECT_EQ(panel4AtStart, "");
  app.reset();

  const std::string path = dir.file("my patch.xvt");
  std::filesystem::copy_file(std::string(QUILLON_FILES_TEST_DATA) + "/valid/patch.xvt", path);
  // The quotes are removed, so a path with a space loads and is shown in panel 4.
  startApp("\"" + path + "\"");
  EXPECT_EQ(panel4AtStart, path);
  // A file dropped on the main window loads the same way.
  main().openDroppedFiles(
      {QString::fromStdString(dir.file("none.xvt")), QString::fromStdString(path)});
  // The missing file is reported as not loaded, and the existing one still loads after it.
  EXPECT_EQ(main().statusPanel(4)->text().toStdString(), dir.file("none.xvt") + " Not Loaded.");
  const auto file = readWholeFile(path, 1 << 20);
  ASSERT_TRUE(file.bytes);
  EXPECT_EQ(readItem(app->session.images, ItemKind::kPatch, kTemporaryIndex), *file.bytes);
}

TEST_F(AppTest, ACleanExitKeepsTheImagesForTheNextStart) {
  startApp();
  const Byte name[] = {'K', 'E', 'E', 'P', ' ', 'M', 'E'};
  // Distinct names written into a user patch and into buffer patch 32 make the images differ from
  // any default.
  writeBlock(app->session.images, {ItemKind::kUserPatch, 9, BlockId::kCommon, 0}, 0, name);
  writeBlock(app->session.images, {ItemKind::kPatch, 32, BlockId::kCommon, 0}, 0, name);
  const std::vector<Byte> user(app->session.XV_UserData.bytes().begin(),
                               app->session.XV_UserData.bytes().end());
  const std::vector<Byte> buffer(app->session.XV_Buffer.bytes().begin(),
                                 app->session.XV_Buffer.bytes().end());
  main().close();
  // The exit wrote each image to its file byte for byte.
  EXPECT_EQ(*readWholeFile(dir.file(std::string(kUserImageFile)), 1 << 20).bytes, user);
  EXPECT_EQ(*readWholeFile(dir.file(std::string(kBufferImageFile)), 1 << 20).bytes, buffer);
  app.reset();
  startApp();
  // The user image comes back whole.
  EXPECT_TRUE(std::ranges::equal(app->session.XV_UserData.bytes(), user));
  // The buffer image is as it was at exit, less what the module's answers at this start
  // replaced (the setup block).
  EXPECT_EQ(readItem(app->session.images, ItemKind::kPatch, 32),
            std::vector<Byte>(
                buffer.begin() + static_cast<std::ptrdiff_t>(*itemBase(ItemKind::kPatch, 32)),
                buffer.begin() +
                    static_cast<std::ptrdiff_t>(*itemBase(ItemKind::kPatch, 32) + kPatchSize)));
}

TEST_F(AppTest, SigtermDuringAPacedTransmitSendsTheRestFirst) {
  startApp();
  // Guarded, because the window may already be gone when the signal handler runs.
  const QPointer<AMAIN> window = app->mainWindow();
  closeOnSignals(app.get(), [window] {
    if (window) window->close();
  });
  app->session.setOutput(&app->paced);  // bursts keep their pace
  app->paced.setSettings({std::chrono::milliseconds(2), 0});
  // Names written into user rhythm sets 0 to 3, so their bytes differ from the module's and a
  // missing message would show in the final comparison.
  for (int n = 0; n < 4; ++n) {
    const std::string text = "SIGTERM " + std::to_string(n);
    writeBlock(app->session.images, {ItemKind::kUserRhythm, n, BlockId::kCommon, 0}, 0,
               std::vector<Byte>(text.begin(), text.end()));
  }
  {
    // The sends made inside the burst are queued on the paced port, at 2 ms each.
    const Session::Burst burst(app->session);
    for (int n = 0; n < 4; ++n) {
      (void)app->engine.transmit.writeUserItem(
          ItemKind::kUserRhythm, n, readItem(app->session.images, ItemKind::kUserRhythm, n), false);
    }
  }
  // More than 300 messages are waiting when the signal arrives, so the close must drain them.
  ASSERT_GT(app->paced.queued().messages, 300u);
  std::raise(SIGTERM);
  // Waits until the window is gone or hidden.
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.isNull() || !window->isVisible(); }, 60000));
  // Nothing is left queued or reported as unsent, and each rhythm set in the module must match the
  // images.
  EXPECT_EQ(app->paced.pending(), 0u);
  EXPECT_TRUE(app->unsent().empty());
  QTest::qWait(50);  // the last message crosses to the module
  for (int n = 0; n < 4; ++n) {
    EXPECT_EQ(readItem(app->module.memory(), ItemKind::kUserRhythm, n),
              readItem(app->session.images, ItemKind::kUserRhythm, n))
        << "rhythm set " << n;
  }
}

TEST_F(AppTest, TheExpansionSetupStoresTheBoardInTheSettings) {
  startApp();
  {
    ExpansionSetupWindow window(app->context(), &main());
    // Slot B starts with no board.
    EXPECT_EQ(window.SrxC[1]->currentText(), QStringLiteral("-None-"));
    window.SrxC[1]->setCurrentIndex(3);
    // Selecting an index does not emit activated, so the signal is sent by hand.
    Q_EMIT window.SrxC[1]->activated(3);  // "SRX -3" for slot B
    window.accept();
  }
  // Written at once and read back from the data folder, so the stored board is checked without an
  // exit.
  app->writeSettingsNow();
  const Settings read = readSettings(dir.path()).settings;
  EXPECT_EQ(read.slots[1], (ExpansionSlotSetting{3, 93, 2, 92, 2}));
  // Slot A stays with no board.
  EXPECT_EQ(read.slots[0].board, 0);
}

TEST_F(AppTest, CancellingTheDrainSaysWhatWasNotSent) {
  startApp();
  app->session.setOutput(&app->paced);
  // Slow enough that the queue outlasts writing the files on a busy machine (about 23 s).
  app->paced.setSettings({std::chrono::milliseconds(250), 0});
  {
    const Session::Burst burst(app->session);
    (void)app->engine.transmit.writeUserItem(
        ItemKind::kUserRhythm, 2, readItem(app->session.images, ItemKind::kUserRhythm, 2), false);
  }
  // More than 50 messages are queued.
  ASSERT_GT(app->paced.queued().messages, 50u);
  // The files are written first; once the drain's dialog is up, the user cancels it.
  QTimer cancel;
  // Polls every 100 ms. It stops itself at the first visible progress dialog, then clicks that
  // dialog's buttons.
  QObject::connect(&cancel, &QTimer::timeout, [&cancel] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (auto* progress = qobject_cast<QProgressDialog*>(w); progress && progress->isVisible()) {
        cancel.stop();
        for (QPushButton* b : progress->findChildren<QPushButton*>()) b->click();  // "Cancel"
      }
    }
  });
  cancel.start(100);
  // The close runs the drain and returns only when it is done.
  main().close();
  cancel.stop();
  // The text names what was left: rhythm set index 2 appears as User Rhythm: 3.
  EXPECT_TRUE(app->unsent().starts_with("Not sent: ")) << app->unsent();
  EXPECT_NE(app->unsent().find("User Rhythm: 3"), std::string::npos) << app->unsent();
  ASSERT_FALSE(streamedMessages().empty());
  // The same text is also shown as the last message.
  EXPECT_EQ(streamedMessages().back(), app->unsent());
  EXPECT_EQ(app->paced.pending(), 0u);
}

// A session closed while no event loop runs (the program driven by hand) asks no exit that
// would end the event loops started after it: the next session's drain at exit still waits.
TEST_F(AppTest, AClosedSessionLeavesLaterEventLoopsRunning) {
  startApp();
  main().close();
  // The closing's last step runs while the application object still exists.
  QTest::qWait(50);  // the closing's last step runs while the program is still there
  app.reset();
  QEventLoop loop;
  // Quits the loop with code 7 after 20 ms. The return value can be 7 only if no earlier request
  // left from the closed session ended the loop first.
  QTimer::singleShot(20, &loop, [&loop] { loop.exit(7); });
  EXPECT_EQ(loop.exec(), 7);
}

bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Files at start that can't be used are said, each in its own message: an image file of the
// wrong length (kept aside at exit, the .bak left as it was), a damaged virtual module memory
// (kept aside at once), a data file named on the command line.
TEST_F(AppTest, FilesThatCouldNotBeLoadedAreSaidAndKept) {
  // A user image of 5000 bytes, a backup of the right size, a virtual module memory of 1234 bytes,
  // and a catalogue file whose header lacks columns.
  const auto mine = test::pattern(5000, 41);
  const auto lastGood = test::pattern(kUserSize, 42);
  test::writeFile(dir.file("userxv5.dat"), mine);
  test::writeFile(dir.file("userxv5.dat.bak"), lastGood);
  test::writeFile(dir.file(kVirtualModuleFile), test::pattern(1234, 43));
  // Catalogue corrections whose header lacks columns: the built-in catalogue stays.
  { std::ofstream(dir.file(std::string(kMfxCatalogueFile))) << "type\tp\tlabel\n24\t2\tX\n"; }
  const auto before = streamedMessages().size();
  startApp(dir.file("missing.xvt"));
  std::vector<std::string> said(streamedMessages().begin() + static_cast<std::ptrdiff_t>(before),
                                streamedMessages().end());
  // True only when exactly one message contains both parts, so a file said twice or left out
  // fails.
  auto saidOnce = [&](const std::string& a, const std::string& b) {
    return std::ranges::count_if(
               said, [&](const std::string& m) { return contains(m, a) && contains(m, b); }) == 1;
  };
  EXPECT_TRUE(saidOnce("File: " + dir.file("userxv5.dat"), "is 5000 bytes long")) << said.size();
  EXPECT_TRUE(saidOnce("File: " + dir.file(kVirtualModuleFile), "is 1234 bytes long"));
  EXPECT_TRUE(saidOnce("File not Loaded", dir.file("missing.xvt")));
  EXPECT_TRUE(saidOnce("MFX catalogue corrections", dir.file(std::string(kMfxCatalogueFile))));
  // The correction for type 24's parameter 2 is not applied, so the built-in label stays.
  EXPECT_EQ(app->params.effects().catalogue().param(24, 2)->label, "Time");
  EXPECT_FALSE(std::filesystem::exists(dir.file(kVirtualModuleFile)));  // kept aside already

  main().close();
  // The kept-aside file and the bad catalogue do not make the exit fail.
  EXPECT_EQ(app->exitCode(), 0);
  std::vector<std::string> kept;
  // Any userxv5.dat.* other than the .bak is the copy kept aside at exit. There must be exactly
  // one, holding the 5000 bytes.
  for (const std::string& name : dir.names()) {
    if (name.starts_with("userxv5.dat.") && name != "userxv5.dat.bak") kept.push_back(name);
  }
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(test::readFile(dir.file(kept[0])), mine);
  EXPECT_EQ(test::readFile(dir.file("userxv5.dat.bak")), lastGood);
  // The new user image has the right length, and the .bak was not touched.
  EXPECT_EQ(std::filesystem::file_size(dir.file("userxv5.dat")), kUserSize);
}

// A full disk at exit: the old files stay, and the window says which could not be written
// (the settings too), not only the terminal.
TEST_F(AppTest, AFullDiskAtExitIsShownAndTheOldFilesStay) {
  startApp();
  // A first run writes the files whose bytes must survive the second run's failed exit.
  main().close();  // the files of a first run
  app.reset();
  std::map<std::string, std::vector<Byte>> before;
  for (const std::string& name : dir.names()) before[name] = test::readFile(dir.file(name));
  ASSERT_TRUE(before.contains("quillon.ini"));
  startApp();
  const Byte name[] = {'L', 'O', 'S', 'T'};
  // A change to the images, which the second exit would have to write.
  writeBlock(app->session.images, {ItemKind::kUserPatch, 3, BlockId::kCommon, 0}, 0, name);
  const auto shown = streamedMessages().size();
  {
    // In effect only while the window closes.
    test::FileSizeLimit full(0);  // every byte written fails, as on a full disk
    main().close();
  }
  // The failed saves give exit code 3 and exactly one message in the window.
  EXPECT_EQ(app->exitCode(), 3);
  ASSERT_EQ(streamedMessages().size(), shown + 1);
  const std::string& text = streamedMessages().back();
  EXPECT_TRUE(text.starts_with("Quillon could not save everything:")) << text;
  // The message names each of the four files, settings included, in the form File: path followed
  // by " (".
  for (const char* file : {"quillon.ini", "userxv5.dat", "buffxv5.dat", "virtual_module.dat"}) {
    EXPECT_TRUE(contains(text, "File: " + dir.file(file) + " (")) << file << "\n" << text;
  }
  // Every file of the first run keeps its old bytes.
  for (const auto& [file, bytes] : before) {
    EXPECT_EQ(test::readFile(dir.file(file)), bytes) << file;
  }
}

}  // namespace
}  // namespace quillon
