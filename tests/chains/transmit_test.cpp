// Sending to the module: writes to user memory, bank transmits, pastes.
#include <gtest/gtest.h>

#include <cstring>

#include "device/operation_queue.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

// Renders each message's address as hex so it can be compared with the expected strings. A message
// that does not parse as an exclusive becomes "bad", so the comparison fails on it instead of
// reading an empty result.
std::vector<std::string> addresses(const std::vector<Message>& messages) {
  std::vector<std::string> out;
  for (const Message& m : messages) {
    const Parsed p = parseExclusive(m);
    out.push_back(p.message ? toHex(p.message->address) : "bad");
  }
  return out;
}

// Sending "WR_PT_XV" to location 5 in patch mode first reads the temporary patch back from the
// module, then writes it to user patch 6. The patch type decides which blocks go.
TEST(Write, TheShownPatchGoesToItsUserLocationAfterARefresh) {
  struct Case {
    Byte patchType;
    std::vector<std::string> expected;
  };
  // A type-1 patch starts with the same four addresses as type 0, then sends its 88 split-key
  // blocks in place of type 0's last five data sets.
  std::vector<std::string> splitKeys{"30 05 00 00", "30 05 02 00", "30 05 04 00", "30 05 06 00"};
  for (int k = 0; k < 88; ++k) {
    splitKeys.push_back(toHex(*blockAddress({ItemKind::kUserPatch, 5, BlockId::kSplitKey, k})));
  }
  // A type-0 patch goes out as nine data sets, the count the other tests give a four-tone patch.
  const Case cases[] = {
      {0,
       {"30 05 00 00", "30 05 02 00", "30 05 04 00", "30 05 06 00", "30 05 10 00", "30 05 20 00",
        "30 05 22 00", "30 05 24 00", "30 05 26 00"}},
      {1, splitKeys},
  };
  for (const Case& c : cases) {
    Rig rig;
    // Random module bytes make the image comparison meaningful. Clearing the blocks the chosen
    // type does not use keeps the whole-item comparison from resting on blocks that never travel.
    test::fillRandom(rig.module.memory().XV_Buffer, 12);
    test::setPatchTypes(rig.module.memory(), ItemKind::kPatch, c.patchType);
    test::clearUnusedPatchBlocks(rig.module.memory(), ItemKind::kPatch);
    rig.session.edit.EditMode = Mode::kPatch;
    rig.engine.RPQ.SendDatas("WR_PT_XV", 5);
    ASSERT_TRUE(rig.run());
    // The refresh chain of the temporary patch came first ...
    const auto asked = rig.tap.requested();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.front(), (BlockRef{ItemKind::kPatch, 32, BlockId::kCommon, 0}));
    // ... then the data sets to user patch 6, in block order.
    EXPECT_EQ(addresses(rig.tap.dataSets()), c.expected);
    // The user location in the session image must now equal the module's patch 32 item for item,
    // so the refresh and the write together carried the whole patch.
    EXPECT_EQ(readItem(rig.session.images, ItemKind::kUserPatch, 5),
              readItem(rig.module.memory(), ItemKind::kPatch, 32));
    // The hidden window and TransferState back at kNone show that the operation finished rather
    // than stalled.
    EXPECT_FALSE(rig.engine.RPQ.window().visible);
    EXPECT_EQ(rig.session.TransferState, transfer::kNone);
  }
}

// In performance mode with part 3 selected, WriteXV given the patch length offers the 128 user
// patch locations, numbered from 001.
TEST(Write, RenamingWritesTheNameAndSendsIt) {
  Rig rig;
  rig.session.edit.EditMode = Mode::kPerformance;
  rig.session.edit.CurPart = 2;
  const auto window = WriteXV(rig.session, kPatchSize);
  ASSERT_TRUE(window);
  EXPECT_EQ(window->caption, "Write Patch to XV-5080");
  EXPECT_EQ(window->locations.size(), 128u);
  EXPECT_EQ(window->locations[0].substr(0, 4), "001 ");
  // Renaming pads the name with spaces to twelve bytes in the session buffer and queues it as one
  // message.
  renameShownItem(rig.session, *window, "Strings");
  EXPECT_EQ(std::memcmp(&rig.session.XV_Buffer.bytes()[2'028 + 2'004 * 2], "Strings     ", 12), 0);
  ASSERT_TRUE(rig.run());
  ASSERT_EQ(rig.tap.sent.size(), 1u);
  EXPECT_EQ(addresses(rig.tap.sent), std::vector<std::string>{"11 40 00 00"});
  // A length WriteXV does not recognise gives no window at all.
  EXPECT_EQ(WriteXV(rig.session, 2'005), std::nullopt);

  // "&Write" without a location: the label turns bold and nothing is sent.
  auto w = *window;
  // Pressing write with no location chosen (-1) returns false and only marks the label bold. The
  // run that follows shows that no message was queued.
  EXPECT_FALSE(writePressed(w, -1, rig.engine.RPQ));
  EXPECT_TRUE(w.labelBold);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.tap.sent.size(), 1u);
}

// The write window serves rhythm sets and performances as it serves patches: its caption and
// locations follow the data's length, and the write puts the module's shown item into the user
// location chosen.
TEST(Write, RhythmSetsAndPerformancesGoToTheirUserLocations) {
  // Each case pairs a data length with the mode, caption, location count and item kinds the window
  // should choose for it.
  struct Case {
    std::size_t length;
    Mode mode;
    const char* caption;
    std::size_t locations;
    ItemKind shown;
    ItemKind user;
  };
  const Case cases[] = {
      {kRhythmSize, Mode::kRhythm, "Write Rhythm to XV-5080", 4, ItemKind::kRhythm,
       ItemKind::kUserRhythm},
      {kPerformanceSize, Mode::kPerformance, "Write Performance to XV-5080", 64,
       ItemKind::kPerformance, ItemKind::kUserPerformance},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    Rig rig;
    test::fillRandom(rig.module.memory().XV_Buffer, 21);
    rig.session.edit.EditMode = c.mode;
    const auto window = WriteXV(rig.session, c.length);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->caption, c.caption);
    EXPECT_EQ(window->locations.size(), c.locations);
    EXPECT_EQ(window->userKind, c.user);
    auto w = *window;
    // Location 2 is the third user slot, and the same index is read back from module memory below.
    ASSERT_TRUE(writePressed(w, 2, rig.engine.RPQ));
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.session.TransferState, transfer::kNone);
    // What the module now holds at the location is what it showed, block for block.
    const int shownIndex = c.shown == ItemKind::kPerformance ? 0 : kTemporaryIndex;
    const Layout layout = itemDef(c.user).layout;
    for (const BlockDef& b : blocksOf(layout)) {
      // A stored performance keeps 16 parts.
      const int repeats = b.id == BlockId::kPart ? 16 : b.count;
      for (int r = 0; r < repeats; ++r) {
        // Both sides are read from module memory: the user location must now match the shown item
        // block for block.
        EXPECT_EQ(readBlock(rig.module.memory(), {c.user, 2, b.id, r}, 0, b.size),
                  readBlock(rig.module.memory(), {c.shown, shownIndex, b.id, r}, 0, b.size))
            << describe(BlockRef{c.user, 2, b.id, r});
      }
    }
  }
}

// A rhythm bank left to run sends four sets of 92 data sets each: the four head blocks and 88
// rhythm tones.
TEST(BulkTransmit, BanksGoOutItemByItemAndStopAtTheNextItem) {
  {
    Rig rig;
    BulkTransmit job(rig.session, rig.engine.exchange, rig.engine.transmit);
    job.choose(BulkChoice::kRhythmBank);
    job.start();
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.tap.dataSets().size(), 4u * 92u);
    EXPECT_EQ(job.state().status, "Transmitted!");
  }
  {
    Rig rig;
    BulkTransmit job(rig.session, rig.engine.exchange, rig.engine.transmit);
    job.choose(BulkChoice::kPatchBank);
    job.start();
    // One clock step starts the first patch. Stopping then lets that item finish, so exactly its
    // nine data sets go out and no second item begins.
    rig.clock.runNext();  // the first item
    job.stop();
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.tap.dataSets().size(), 9u);
  }
}

// For each part count, every user item is restored into a blank module over a DIN link, and the
// module must end up holding what was sent.
TEST(BulkTransmit, AllUserDataRestoresABlankModule) {
  for (const int parts : {16, 32}) {
    Rig rig(LinkModel::din());
    rig.setPartCount(parts);
    test::fillRandom(rig.session.XV_UserData, 13);
    test::setPatchTypes(rig.session.images, ItemKind::kUserPatch, 0);
    // Offset 13 of the common block carries the patch type, the byte randomItem and the paste test
    // also set. Writing 1 on odd patches puts both kinds in one bank.
    for (int n = 1; n < 128; n += 2) {
      const Byte one[] = {1};
      writeBlock(rig.session.images, {ItemKind::kUserPatch, n, BlockId::kCommon, 0}, 13, one);
    }
    // Output is paced on the rig clock, and outputPending hands the job the paced queue's backlog.
    PacedOutput paced(rig.clock, rig.tap);
    rig.session.setOutput(&paced);
    BulkTransmit job(rig.session, rig.engine.exchange, rig.engine.transmit);
    job.outputPending = [&] { return paced.pending(); };
    job.choose(BulkChoice::kAllUserData);
    job.start();
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(job.state().status, "Transmitted!");
    // Split-key patches carry no tone data and 4-tone patches no split keys: compare what went.
    Images expected;
    for (int n = 0; n < 128; ++n) {
      const bool split = n % 2 == 1;
      for (const BlockDef& b : blocksOf(Layout::kPatch)) {
        if ((b.id == BlockId::kTmt || b.id == BlockId::kTone) && split) continue;
        if (b.id == BlockId::kSplitKey && !split) continue;
        for (int r = 0; r < b.count; ++r) {
          const BlockRef ref{ItemKind::kUserPatch, n, b.id, r};
          writeBlock(expected, ref, 0, readBlock(rig.session.images, ref, 0, b.size));
        }
      }
    }
    for (ItemKind kind : {ItemKind::kUserPerformance, ItemKind::kUserRhythm}) {
      for (int i = 0; i < itemDef(kind).count; ++i) {
        writeItem(expected, kind, i, readItem(rig.session.images, kind, i));
      }
    }
    // A 16-part module has no parts 17-32 in its performances.
    for (int n = 0; n < 64; ++n) {
      // Parts from the part count up to 32 are expected as 33 zero bytes, whatever the session
      // image held.
      for (int p = parts; p < 32; ++p) {
        writeBlock(expected, {ItemKind::kUserPerformance, n, BlockId::kPart, p}, 0,
                   std::vector<Byte>(33, 0));
      }
    }
    EXPECT_TRUE(test::sameUserData(expected, rig.module.memory())) << parts << " parts";
  }
}

TEST(Transmit, AllPerformanceDataSendsEachPartsSound) {
  for (const int parts : {16, 32}) {
    Rig rig;
    rig.setPartCount(parts);
    for (int p = 0; p < 32; ++p) {
      // Offset 4 of each part is set to 86 for part 1, 0 for part 2 and 87 for the rest. The
      // counts below show that 86 sends the part's rhythm set, 0 sends nothing and 87 sends its
      // patch.
      const Byte msb[] = {static_cast<Byte>(p == 0 ? 86 : p == 1 ? 0 : 87)};
      writeBlock(rig.session.images, {ItemKind::kPerformance, 0, BlockId::kPart, p}, 4, msb);
    }
    rig.session.edit.EditMode = Mode::kPerformance;
    rig.engine.transmit.sendAllPerformanceData({});
    ASSERT_TRUE(rig.run());
    std::vector<BlockRef> sent;
    // Each data set's address is decoded back to a block reference so that sends can be counted
    // per item.
    for (const Message& m : rig.tap.dataSets()) {
      sent.push_back(decodeAddress(parseExclusive(m).message->address)->ref);
    }
    auto count = [&](ItemKind kind, int index) {
      return std::count_if(sent.begin(), sent.end(),
                           [&](const BlockRef& r) { return r.kind == kind && r.index == index; });
    };
    EXPECT_EQ(count(ItemKind::kRhythm, 0), 92);  // part 1's rhythm set
    EXPECT_EQ(count(ItemKind::kPatch, 0), 0);    // and no patch for part 1
    EXPECT_EQ(count(ItemKind::kPatch, 1) + count(ItemKind::kRhythm, 1), 0);  // part 2: nothing
    EXPECT_EQ(count(ItemKind::kPatch, 2), 9);  // part 3's patch (4 tones)
    EXPECT_EQ(count(ItemKind::kPatch, parts - 1), 9);
    EXPECT_EQ(count(ItemKind::kPatch, parts), 0);  // the module has no more parts
    // The performance's own data sets grow with the part count: 4 + 16 + parts gives 36 for 16
    // parts and 52 for 32.
    EXPECT_EQ(count(ItemKind::kPerformance, 0), 4 + 16 + parts);
  }
}

TEST(Transmit, PasteAndWriteSendsTheClipboardToItsLocation) {
  Rig rig;
  std::vector<Byte> patch(kPatchSize, 0x11);
  patch[13] = 0;
  // The clipboard holds two patches, the first of type 0 by its byte 13. Pasting to location 5
  // sends only the first one's nine data sets.
  rig.session.clips.PatchClip.whole = {patch, std::vector<Byte>(kPatchSize, 0x22)};
  rig.session.clips.copyKind = 3;
  int refreshed = -1;
  // bankChanged records the location it is given, so the test can check that the write reported
  // location 5.
  rig.engine.transmit.bankChanged = [&](ItemKind, int location) { refreshed = location; };
  rig.engine.RPQ.SendDatas("PW", 5);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(refreshed, 5);
  // Byte 100 at 0x11 rather than 0x22 shows that it was the first clip item that reached the
  // module.
  EXPECT_EQ(readItem(rig.module.memory(), ItemKind::kUserPatch, 5).at(100), 0x11);
  EXPECT_EQ(rig.tap.dataSets().size(), 9u);  // only the first item of the slot
  EXPECT_FALSE(rig.engine.RPQ.window().visible);
}

TEST(Transmit, BlockSendersFollowTheEditModeAndLoopBack) {
  struct Case {
    Mode mode;
    bool sent;
    const char* address;
  };
  const Case cases[] = {
      {Mode::kPerformance, true, "11 40 22 05"},  // part 3's patch, tone 2, from offset 5
      {Mode::kPatch, true, "1F 00 22 05"},
      {Mode::kRhythm, false, ""},  // a patch block has no item in rhythm mode: nothing is sent
  };
  const std::vector<Byte> data(10, 0x2A);
  for (const Case& c : cases) {
    Rig rig;
    rig.session.edit.EditMode = c.mode;
    // Ten bytes go to block 0x20, repeat 1, from offset 5, for part index 2. The mode decides
    // which patch that is, and in rhythm mode the call returns false.
    EXPECT_EQ(rig.engine.transmit.sendPatchBlock(2, 0x20, 1, 5, data), c.sent);
    ASSERT_TRUE(rig.run());
    ASSERT_EQ(rig.tap.sent.size(), c.sent ? 1u : 0u);
    if (!c.sent) continue;
    EXPECT_EQ(addresses(rig.tap.sent)[0], c.address);
    // The loop back wrote the bytes into the image, as if the module had sent them.
    const int item = c.mode == Mode::kPerformance ? 2 : 32;
    EXPECT_EQ(readBlock(rig.session.images, {ItemKind::kPatch, item, BlockId::kTone, 1}, 5, 10),
              data);
  }
}

// Dropped messages are summed by count and bytes and named by item. User indices are shown from 1,
// and consecutive indices fold into a range.
TEST(Transmit, WhatWasNotSentIsNamedByItem) {
  const SyxHeader header = makeSyxHeader(kDefaultDeviceId);
  const BlockRef userCommon{ItemKind::kUserRhythm, 2, BlockId::kCommon, 0};
  const BlockRef tone{ItemKind::kRhythm, kTemporaryIndex, BlockId::kRhythmTone, 5};
  std::vector<Message> dropped;
  for (int i = 0; i < 8; ++i) {
    dropped.push_back(frameDT1(header, *blockAddress(userCommon), std::vector<Byte>(130, 1)));
  }
  dropped.push_back(frameDT1(header, *blockAddress(tone), std::vector<Byte>(10, 1)));
  // Each message is twelve bytes longer than its data: 8 × (130 + 12) + (10 + 12) = 1,158. The
  // temporary rhythm set is named plainly as Rhythm.
  EXPECT_EQ(unsentText(dropped), "Not sent: 9 messages (1,158 bytes) for User Rhythm: 3, Rhythm.");
  EXPECT_EQ(unsentText(std::span(dropped).first(1)),
            "Not sent: 1 message (142 bytes) for User Rhythm: 3.");
  EXPECT_EQ(unsentText({}), "");
  // A whole bank is one run, not 128 names.
  std::vector<Message> bank;
  for (int i = 20; i < 128; ++i) {
    const BlockRef common{ItemKind::kUserPatch, i, BlockId::kCommon, 0};
    bank.push_back(frameDT1(header, *blockAddress(common), std::vector<Byte>(4, 1)));
  }
  bank.push_back(dropped.back());
  // Indices 20 to 127 give 108 messages of 4 + 12 bytes, 1,728 in all. Adding the 22-byte rhythm
  // message makes 109 messages and 1,750 bytes, and the range reads 21-128.
  EXPECT_EQ(unsentText(bank),
            "Not sent: 109 messages (1,750 bytes) for User Patch: 21-128, Rhythm.");
}

}  // namespace
}  // namespace quillon
