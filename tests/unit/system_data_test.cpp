/*
 * Checks how system setup, common and EQ values become display text. It then uses a rig, which
 * bundles a session, an engine, recording views and a tap of requests, to check the system editor.
 * The editor writes values into the session buffer and sends them as data sets, and sends a patch
 * choice as one data set. It requests the setup, common and EQ blocks one after another, and
 * applies changes reported by the module without echoing them back.
 */
#include <gtest/gtest.h>

#include "device/system_data.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

TEST(SystemData, MasterTuneLabels) {
  // 24 and 2024 give 415.3 and 466.2 Hz, a semitone either side of the 440.0 Hz at 1024. 3000 lies
  // outside the range and has no text.
  const std::pair<int, const char*> cases[] = {
      {24, "415.3 Hz"},   {1024, "440.0 Hz"}, {1110, "442.3 Hz"},
      {2024, "466.2 Hz"}, {1205, "444.7 Hz"}, {2999, "492.6 Hz"},
  };
  for (const auto& [v, text] : cases) EXPECT_EQ(masterTuneText(v).value_or("none"), text) << v;
  EXPECT_FALSE(masterTuneText(3000));
}

TEST(SystemData, ValueTexts) {
  // The text depends on the parameter index. For 9, value 16 reads OFF and 0 reads 1. For 24, 0
  // reads OFF and values up to 31 read as CC numbers, while 32 has none. For 27, 97 is the last
  // value with a text.
  EXPECT_EQ(systemCommonText(9, 16), "OFF");
  EXPECT_EQ(systemCommonText(9, 0), "1");
  EXPECT_EQ(systemCommonText(24, 0), "OFF");
  EXPECT_EQ(systemCommonText(24, 31), "CC 31");
  EXPECT_FALSE(systemCommonText(24, 32));
  EXPECT_EQ(systemCommonText(27, 97), "AFT");
  EXPECT_FALSE(systemCommonText(27, 98));
  EXPECT_EQ(systemCommonText(30, 2), "USB");
  EXPECT_EQ(systemEqText(1, 2), "800 Hz");
  EXPECT_EQ(systemEqText(3, 0), "2000 Hz");
  EXPECT_EQ(systemEqText(2, 15), "0 dB");
  EXPECT_EQ(setupText(13, 60), "-4");
}

TEST(SystemData, SetOperationsWriteAndSendTheirNibbles) {
  Rig rig;
  // 1024 = 0x400, so parameter 0 is sent as the four nibble bytes 00 04 00 00.
  rig.engine.system.systemCommonSet(0, 1024);
  rig.engine.system.systemCommonSet(31, 120);
  ASSERT_EQ(rig.session.SentLog.size(), 2u);
  EXPECT_EQ(hexBytes(rig.session.SentLog[0]), "F0 41 10 00 10 12 02 00 00 00 00 04 00 00 7A F7");
  // Parameter 31 spans two nibble bytes, so 120 = 0x78 goes out as 07 08 at address offset 1F. The
  // same two bytes are stored at buffer positions 15+31 and 15+32.
  EXPECT_EQ(hexBytes(rig.session.SentLog[1]).substr(18, 17), "02 00 00 1F 07 08");
  EXPECT_EQ(rig.session.XV_Buffer.bytes()[15 + 31], 7);
  EXPECT_EQ(rig.session.XV_Buffer.bytes()[15 + 32], 8);
  // Reading the value back joins the nibbles again, and the view shows its tune text.
  EXPECT_EQ(rig.engine.system.systemCommonValue(0), 1024);
  EXPECT_EQ(rig.views.shown.front().text, "440.0 Hz");
  rig.engine.system.effectMasterSwitch(11, 0);
  // The checksum is 128-(01+0B) = 116 = 0x74.
  EXPECT_EQ(hexBytes(rig.session.SentLog[2]), "F0 41 10 00 10 12 01 00 00 0B 00 74 F7");
}

TEST(SystemData, APatchChosenInABankWindowIsOneDataSetAtSetupSeven) {
  Rig rig;
  // 87, 64 and 3 are bank MSB, bank LSB and program. They are stored at setup offsets 7 to 9 and
  // sent in a single message.
  rig.engine.system.selectPatch(87, 64, 3);
  ASSERT_EQ(rig.session.SentLog.size(), 1u);
  // 01 00 00 07: bank select MSB, LSB and program number in one message.
  EXPECT_EQ(hexBytes(rig.session.SentLog[0]), "F0 41 10 00 10 12 01 00 00 07 57 40 03 5E F7");
  EXPECT_EQ(readBlock(rig.session.images, {ItemKind::kSystem, 0, BlockId::kSetup, 0}, 7, 3),
            (std::vector<Byte>{87, 64, 3}));
  ASSERT_FALSE(rig.views.actions.empty());
  EXPECT_EQ(std::get<action::ShowPatch>(rig.views.actions.back()).program, 3);
  // While Populating is set, a choice sends nothing, so the log stays at one message.
  rig.session.edit.Populating = true;
  rig.engine.system.selectPatch(121, 0, 0);
  EXPECT_EQ(rig.session.SentLog.size(), 1u);
}

TEST(SystemData, TheChainAsksSetupCommonAndEq) {
  Rig rig;
  rig.engine.system.requestSystemData();
  ASSERT_TRUE(rig.run());
  const std::vector<BlockRef> expected{{ItemKind::kSystem, 0, BlockId::kSetup, 0},
                                       {ItemKind::kSystem, 0, BlockId::kSystemCommon, 0},
                                       {ItemKind::kSystem, 0, BlockId::kSystemEq, 0}};
  // The tap shows the three blocks requested in chain order: setup, then common, then EQ.
  EXPECT_EQ(rig.tap.requested(), expected);
  EXPECT_EQ(rig.session.ReceiveStatus, " System EQ Received");
  // The chain is over: the windows ask for their blocks again when they become active.
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
}

TEST(SystemData, ChangesReportedByTheModule) {
  Rig rig;
  rig.session.edit.EditMode = Mode::kPatch;
  // A DT1 at setup offset 4 carries MSB 0x55, LSB 0 and program 5. Received in patch mode, it
  // switches to performance mode and orders the switch action ahead of showing the performance.
  const Message select =
      frameDT1(makeSyxHeader(0x10), Address{{1, 0, 0, 4}}, std::vector<Byte>{0x55, 0x00, 0x05});
  rig.engine.dispatcher.onModuleInput(select);
  rig.run();
  EXPECT_EQ(rig.session.edit.EditMode, Mode::kPerformance);
  ASSERT_GE(rig.views.actions.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<action::SwitchToPerformance>(rig.views.actions[0]));
  EXPECT_EQ(std::get<action::ShowPerformance>(rig.views.actions[1]).msb, 0x55);
  EXPECT_EQ(std::get<action::ShowPerformance>(rig.views.actions[1]).program, 5);
  // Master tune as four nibbles, applied without sending anything back.
  rig.engine.dispatcher.onModuleInput(
      frameDT1(makeSyxHeader(0x10), Address{{2, 0, 0, 0}}, std::vector<Byte>{0, 4, 0, 0}));
  rig.run();
  EXPECT_EQ(rig.engine.system.systemCommonValue(0), 1024);
  // The value is applied to the model, but nothing is sent back to the module.
  EXPECT_TRUE(rig.tap.sent.empty());
}

}  // namespace
}  // namespace quillon
