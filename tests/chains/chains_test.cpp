// Whole receive operations against the virtual module with a manual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <variant>

#include "device/names.h"
#include "device/transfer_policy.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

std::vector<BlockRef> blocks(ItemKind kind, int index, BlockId id, int first, int last) {
  std::vector<BlockRef> refs;
  for (int r = first; r <= last; ++r) refs.push_back({kind, index, id, r});
  return refs;
}

std::vector<BlockRef> head(ItemKind kind, int index) {
  return {{kind, index, BlockId::kCommon, 0},
          {kind, index, BlockId::kMfx, 0},
          {kind, index, BlockId::kChorus, 0},
          {kind, index, BlockId::kReverb, 0}};
}

std::vector<BlockRef> operator+(std::vector<BlockRef> a, const std::vector<BlockRef>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Chains, OperationModesAskExactlyTheirBlocks) {
  constexpr auto P = ItemKind::kPerformance;
  constexpr auto T = ItemKind::kPatch;
  constexpr auto R = ItemKind::kRhythm;
  struct Case {
    const char* mode;
    Byte patchType;  // of every patch in the module
    int part;        // CurPart
    std::vector<BlockRef> expected;
  };
  const Case cases[] = {
      {"RWPF", 0, 0, head(P, 0) + blocks(P, 0, BlockId::kMidiChannel, 0, 15)},
      {"RWPFCF", 0, 0, head(P, 0)},
      {"RAPR", 0, 0, blocks(P, 0, BlockId::kPart, 0, 15)},
      {"RAPTCM", 0, 0,
       head(T, 32) + blocks(T, 32, BlockId::kTmt, 0, 0) + blocks(T, 32, BlockId::kTone, 0, 3)},
      {"RAPTCM", 1, 0, head(T, 32) + blocks(T, 32, BlockId::kSplitKey, 0, 87)},
      {"RAPTCMB", 1, 0, head(T, 32)},
      {"RAPTCP", 1, 6, head(T, 6) + blocks(T, 6, BlockId::kSplitKey, 0, 87)},
      {"RARM", 0, 0, head(R, 32) + blocks(R, 32, BlockId::kRhythmTone, 0, 87)},
      {"RARMB", 0, 0, head(R, 32)},
      {"RARMC", 0, 2, head(R, 2) + blocks(R, 2, BlockId::kRhythmTone, 0, 87)},
  };
  // Asking ahead changes when requests leave, never which blocks are asked or in what order.
  for (const int window : {1, 4}) {
    for (const Case& c : cases) {
      ExchangeSettings settings;
      settings.window = window;
      Rig rig(LinkModel::din(), settings);
      test::setPatchTypes(rig.module.memory(), ItemKind::kPatch, c.patchType);
      rig.session.edit.EditMode = Mode::kPerformance;
      rig.session.edit.CurPart = c.part;
      rig.engine.RPQ.SendDatas(c.mode, 0);
      EXPECT_TRUE(rig.engine.RPQ.window().visible);
      ASSERT_TRUE(rig.run());
      EXPECT_EQ(rig.tap.requested(), c.expected) << c.mode << " window " << window;
      EXPECT_EQ(rig.session.TransferState, transfer::kNone) << c.mode;
      EXPECT_FALSE(rig.engine.RPQ.window().visible) << c.mode;
    }
  }
}

TEST(Chains, ItemChainsFollowThePatchTypeOfTheArrivingCommon) {
  Rig rig;
  test::setPatchTypes(rig.module.memory(), ItemKind::kUserPatch, 1);
  rig.engine.exchange.startOperation(transfer::kItem);
  rig.engine.exchange.askBlock(ItemKind::kUserPatch, 5, 0x00, 0);
  ASSERT_TRUE(rig.run());
  const auto asked = rig.tap.requested();
  EXPECT_EQ(asked, head(ItemKind::kUserPatch, 5) +
                       blocks(ItemKind::kUserPatch, 5, BlockId::kSplitKey, 0, 87));
  EXPECT_EQ(rig.session.userPatchType[5], 1);
  EXPECT_EQ(rig.session.ReceiveStatus, " Patch: 6 S-Key: 108 Received");
}

TEST(Chains, CopiesFillTheirClipboardSlots) {
  {  // One block: the reverb of the temporary patch, and nothing more is asked.
    Rig rig;
    test::fillRandom(rig.module.memory().XV_Buffer, 3);
    rig.engine.exchange.startOperation(transfer::kCopyBlock);
    rig.engine.exchange.askBlock(ItemKind::kPatch, 32, 0x06, 0);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.tap.requested().size(), 1u);
    ASSERT_EQ(rig.session.clips.PatchClip.reverb.size(), 1u);
    EXPECT_EQ(rig.session.clips.PatchClip.reverb[0],
              readBlock(rig.module.memory(), {ItemKind::kPatch, 32, BlockId::kReverb, 0}, 0, 83));
    EXPECT_EQ(rig.session.TransferState, transfer::kNone);
  }
  {  // A whole item: the rhythm set of part 3.
    Rig rig;
    test::fillRandom(rig.module.memory().XV_Buffer, 4);
    rig.engine.exchange.startOperation(transfer::kCopyItem);
    rig.engine.exchange.askBlock(ItemKind::kRhythm, 2, 0x00, 0);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.tap.requested().size(), 92u);
    ASSERT_EQ(rig.session.clips.RhythmClip.whole.size(), 1u);
    EXPECT_EQ(rig.session.clips.RhythmClip.whole[0].size(), 17'282u);
    EXPECT_EQ(rig.session.clips.RhythmClip.whole[0],
              readItem(rig.module.memory(), ItemKind::kRhythm, 2));
  }
}

TEST(Chains, NameScanWalksTheUserBankAndEndsWithAnEmptyStatus) {
  Rig rig;
  test::fillRandom(rig.module.memory().XV_UserData, 6);
  rig.engine.exchange.startOperation(transfer::kNameScan);
  rig.engine.exchange.askBlock(ItemKind::kUserRhythm, 0, kNameScanCode, 0);
  ASSERT_TRUE(rig.run());
  ASSERT_EQ(rig.tap.sent.size(), 4u);
  for (int n = 0; n < 4; ++n) {
    const Parsed p = parseExclusive(rig.tap.sent[static_cast<std::size_t>(n)]);
    EXPECT_EQ(toHex(p.message->address), toHex(Address{{0x40, Byte(0x10 * n), 0, 0}}));
    const SizeField size{
        {p.message->body[0], p.message->body[1], p.message->body[2], p.message->body[3]}};
    EXPECT_EQ(size.number(), 14u);
    const auto name =
        readBlock(rig.module.memory(), {ItemKind::kUserRhythm, n, BlockId::kCommon, 0}, 0, 12);
    EXPECT_EQ(rig.session.userNames.rhythm[static_cast<std::size_t>(n)], itemName(name));
  }
  EXPECT_EQ(rig.session.ReceiveStatus, "");
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
}

TEST(Chains, NameScansWorkWithAModuleThatAnswersOnlyWholeBlocks) {
  for (const bool wholeOnly : {false, true}) {
    Rig rig(LinkModel::din());
    rig.module.setWholeBlocksOnly(wholeOnly);
    test::fillRandom(rig.module.memory().XV_UserData, 7);
    for (int pass = 0; pass < 2; ++pass) {
      rig.tap.sent.clear();
      rig.engine.exchange.startOperation(transfer::kNameScan);
      rig.engine.exchange.askBlock(ItemKind::kUserPatch, 0, kNameScanCode, 0);
      ASSERT_TRUE(rig.run());
      EXPECT_EQ(rig.session.TransferState, transfer::kNone);
      EXPECT_EQ(rig.session.ReceiveStatus, "") << wholeOnly;
      for (int n = 0; n < 128; ++n) {
        const auto name =
            readBlock(rig.module.memory(), {ItemKind::kUserPatch, n, BlockId::kCommon, 0}, 0, 12);
        ASSERT_EQ(rig.session.userNames.patch[static_cast<std::size_t>(n)], itemName(name));
      }
      std::vector<std::size_t> sizes;
      for (const Message& m : rig.tap.sent) {
        const Parsed parsed = parseExclusive(m);
        const auto& body = parsed.message->body;
        sizes.push_back(SizeField{{body[0], body[1], body[2], body[3]}}.number());
      }
      std::vector<std::size_t> expected(128, wholeOnly ? 79 : 14);
      // The first scan learns it: its first name read gets no answer and the whole block is
      // asked; every later read asks for the whole block at once.
      if (wholeOnly && pass == 0) expected.insert(expected.begin(), 14);
      EXPECT_EQ(sizes, expected) << "whole blocks only: " << wholeOnly << ", pass " << pass;
    }
    EXPECT_EQ(rig.engine.exchange.wholeBlocksOnly(), wholeOnly);
  }
}

TEST(BulkReceive, BanksEndWithReceivedAndAllUserDataGoesOn) {
  {
    Rig rig;
    BulkReceive job(rig.session, rig.engine.exchange);
    job.choose(BulkChoice::kPerformanceBank);
    job.start();
    EXPECT_EQ(job.state().secondButton, "STOP");
    ASSERT_TRUE(rig.run());
    const auto asked = rig.tap.requested();
    ASSERT_EQ(asked.size(), 64u * 36u);
    EXPECT_EQ(asked.back(), (BlockRef{ItemKind::kUserPerformance, 63, BlockId::kPart, 15}));
    EXPECT_EQ(job.state().status, "Received!");
    EXPECT_EQ(rig.views.last(StatusTarget::kBulkDialog), "Received!");
    EXPECT_EQ(job.state().secondButton, "EXIT");
  }
  {
    Rig rig;
    test::fillRandom(rig.module.memory().XV_UserData, 7);
    test::setPatchTypes(rig.module.memory(), ItemKind::kUserPatch, 0);
    for (int n = 0; n < 128; n += 3) {  // a third of the patches use split keys
      const Byte one[] = {1};
      writeBlock(rig.module.memory(), {ItemKind::kUserPatch, n, BlockId::kCommon, 0}, 13, one);
    }
    test::clearUntransferred(rig.module.memory());
    BulkReceive job(rig.session, rig.engine.exchange);
    job.choose(BulkChoice::kAllUserData);
    job.start();
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(job.state().status, "Received!");
    EXPECT_TRUE(test::sameUserData(rig.session.images, rig.module.memory()));
    EXPECT_EQ(rig.session.userNames.patch[127].size(), 12u);
  }
}

TEST(BulkReceive, StopLetsTheAskedAnswerInAndAsksNothingMore) {
  Rig rig(LinkModel::din());
  BulkReceive job(rig.session, rig.engine.exchange);
  job.choose(BulkChoice::kRhythmBank);
  job.start();
  rig.clock.advance(std::chrono::milliseconds(300));
  const std::size_t asked = rig.tap.requested().size();
  ASSERT_GT(asked, 0u);
  job.stop();
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.tap.requested().size(), asked);
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
  // The last answer asked for was stored.
  EXPECT_FALSE(rig.session.ReceiveStatus.empty());

  // A request still waited for at STOP is not asked again when its answer does not come.
  Rig silent(LinkModel::din());
  BulkReceive second(silent.session, silent.engine.exchange);
  second.choose(BulkChoice::kRhythmBank);
  second.start();
  silent.clock.advance(std::chrono::milliseconds(300));
  silent.link.setPowered(false);
  const std::size_t before = silent.tap.requested().size();
  second.stop();
  ASSERT_TRUE(silent.run());
  EXPECT_EQ(silent.tap.requested().size(), before);
  EXPECT_EQ(silent.session.TransferState, transfer::kNone);
}

TEST(BulkReceive, AllPerformanceDataFetchesEachPartsOwnSound) {
  for (const int parts : {16, 32}) {
    Rig rig;
    rig.setPartCount(parts);
    // Part 1 plays a rhythm set (86), part 2 an expansion patch (93), part 3 an expansion rhythm
    // set (92); the others patches.
    const std::pair<int, Byte> msb[] = {{0, 86}, {1, 93}, {2, 92}};
    for (int p = 0; p < 32; ++p) {
      const Byte patch[] = {87};
      writeBlock(rig.module.memory(), {ItemKind::kPerformance, 0, BlockId::kPart, p}, 4, patch);
    }
    for (const auto& [p, m] : msb) {
      const Byte value[] = {m};
      writeBlock(rig.module.memory(), {ItemKind::kPerformance, 0, BlockId::kPart, p}, 4, value);
    }
    BulkReceive job(rig.session, rig.engine.exchange);
    job.choose(BulkChoice::kPerformanceData);
    job.start();
    ASSERT_TRUE(rig.run());
    const auto asked = rig.tap.requested();
    auto count = [&](ItemKind kind, int index) {
      return std::count_if(asked.begin(), asked.end(),
                           [&](const BlockRef& r) { return r.kind == kind && r.index == index; });
    };
    EXPECT_EQ(count(ItemKind::kRhythm, 0), 92);
    EXPECT_EQ(count(ItemKind::kPatch, 0), 0);
    EXPECT_EQ(count(ItemKind::kPatch, 1), 9);
    EXPECT_EQ(count(ItemKind::kRhythm, 2), 92);
    EXPECT_EQ(count(ItemKind::kPatch, parts - 1), 9);
    EXPECT_EQ(count(ItemKind::kPatch, parts) + count(ItemKind::kRhythm, parts), 0);
    EXPECT_EQ(job.state().status, "Received!") << parts << " parts";
  }
}

TEST(Reliability, RetriesCarryABankThroughLostAnswers) {
  struct Case {
    int window;
    double drop;
    std::size_t inputQueue;  // requests the module holds at most
  };
  // The last case: a module that holds fewer requests than the window loses some.
  for (const Case& c : {Case{1, 0.05, 32}, Case{4, 0.05, 32}, Case{4, 0.0, 2}}) {
    LinkModel model = LinkModel::din();
    model.dropAnswers = c.drop;
    model.inputQueue = c.inputQueue;
    model.seed = 11;
    ExchangeSettings settings;
    settings.window = c.window;
    // At 5 % one request in 8,000 loses three answers in a row, and the job asks 3,800: two
    // more retries keep the dice from ending it.
    settings.retries = 4;
    Rig rig(model, settings);
    test::fillRandom(rig.module.memory().XV_UserData, 8);
    test::setPatchTypes(rig.module.memory(), ItemKind::kUserPatch, 0);
    test::clearUntransferred(rig.module.memory());
    BulkReceive job(rig.session, rig.engine.exchange);
    job.choose(BulkChoice::kAllUserData);
    job.start();
    ASSERT_TRUE(rig.run());
    const std::string what = "window " + std::to_string(c.window);
    EXPECT_GE(rig.link.stats().dropped + rig.link.stats().lostRequests, c.drop > 0 ? 100u : 1u)
        << what;
    EXPECT_EQ(job.state().status, "Received!") << what;
    EXPECT_TRUE(test::sameUserData(rig.session.images, rig.module.memory())) << what;
  }
}

TEST(Reliability, AskingAheadKeepsTheCableFromTheModuleBusy) {
  struct Case {
    int window;
    double atMost;  // of the wire limit
  };
  for (const Case& c : {Case{1, 2.5}, Case{4, 1.02}}) {
    ExchangeSettings settings;
    settings.window = c.window;
    Rig rig(LinkModel::din(std::chrono::milliseconds(5)), settings);
    test::setPatchTypes(rig.module.memory(), ItemKind::kUserPatch, 1);
    BulkReceive job(rig.session, rig.engine.exchange);
    job.choose(BulkChoice::kPatchBank);
    job.start();
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(job.state().status, "Received!");
    const double limit = static_cast<double>(rig.link.stats().bytesFromModule) / 3125.0;
    const double took = static_cast<double>(rig.clock.now().count()) / 1e6;
    EXPECT_LT(took, limit * c.atMost) << "window " << c.window;
    EXPECT_EQ(rig.tap.requested().size(), 128u * 92u);
  }
}

TEST(Reliability, ALostAnswerHoldsUpNoOtherRequest) {
  // The rhythm bank, with requests asked ahead: while a lost answer is asked again, the other
  // requests go on.
  auto receive = [](const LinkModel& model, const ExchangeSettings& settings, bool loseOne) {
    Rig rig(model, settings);
    test::fillRandom(rig.module.memory().XV_UserData, 4);
    if (loseOne) {
      // The first answer for rhythm 1's tone key 31.
      const Address lost = *blockAddress({ItemKind::kUserRhythm, 0, BlockId::kRhythmTone, 10});
      auto done = std::make_shared<bool>(false);
      rig.link.setFault([lost, done](std::span<const Byte> answer) {
        const Parsed p = parseExclusive(answer);
        if (*done || !p.message || !(p.message->address == lost)) return VirtualLink::Fault::kNone;
        *done = true;
        return VirtualLink::Fault::kDrop;
      });
    }
    BulkReceive job(rig.session, rig.engine.exchange);
    job.choose(BulkChoice::kRhythmBank);
    job.start();
    EXPECT_TRUE(rig.run());
    EXPECT_EQ(job.state().status, "Received!") << "window " << settings.window;
    for (int n = 0; n < 4; ++n) {
      EXPECT_EQ(readItem(rig.session.images, ItemKind::kUserRhythm, n),
                readItem(rig.module.memory(), ItemKind::kUserRhythm, n));
    }
    return static_cast<double>(rig.clock.now().count()) / 1e6;
  };

  // On a DIN cable one lost answer costs less than its time-out (1.5 s): the requests behind
  // it go on while it waits, and the pace of the rest of the job stays.
  ExchangeSettings wide;
  wide.window = 8;
  const double clean = receive(LinkModel::din(), wide, false);
  const double oneLost = receive(LinkModel::din(), wide, true);
  EXPECT_LT(oneLost, clean + 1.0) << clean << " s without a loss";

  // A software module that loses one answer in twenty (a short time-out, more retries): asking
  // ahead still pays.
  LinkModel lossy;
  lossy.replyLatency = std::chrono::milliseconds(1);
  lossy.dropAnswers = 0.05;
  lossy.seed = 5;
  ExchangeSettings settings;
  settings.answerTimeout = std::chrono::milliseconds(300);
  settings.retries = 5;
  const double oneAtATime = receive(lossy, settings, false);
  settings.window = 8;
  const double ahead = receive(lossy, settings, false);
  EXPECT_LT(ahead, oneAtATime * 0.4)
      << ahead << " s asking ahead, " << oneAtATime << " s one at a time";
}

TEST(Reliability, AnAnswerlessModuleEndsTheChainWithinItsTimeOuts) {
  Rig rig(LinkModel::din());
  rig.link.setPowered(false);
  rig.session.edit.CurPart = 0;
  rig.engine.RPQ.SendDatas("RAPTCP", 0);
  ASSERT_TRUE(rig.run());
  const auto& settings = rig.engine.exchange.settings();
  EXPECT_LE(rig.clock.now(),
            std::chrono::milliseconds(10) + (settings.retries + 1) * settings.answerTimeout);
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
  EXPECT_EQ(rig.tap.requested().size(), 3u);  // the request and its two retries
  const std::string expected = " No answer from the module: 11 00 00 00 (Part: 1 Patch Comm)";
  EXPECT_EQ(rig.views.last(StatusTarget::kStatus), expected);
  EXPECT_TRUE(rig.engine.RPQ.window().visible);
  EXPECT_EQ(rig.engine.RPQ.window().label, expected);
}

TEST(Reliability, ALateAnswerAfterARetryDoesNotDoubleTheChain) {
  LinkModel slow = LinkModel::din(std::chrono::milliseconds(2000));  // slower than the time-out
  slow.oneAtATime = false;  // every asking answered 2 s after it arrives
  Rig rig(slow);
  test::setPatchTypes(rig.module.memory(), ItemKind::kPatch, 0);
  rig.engine.RPQ.SendDatas("RAPTCM", 0);
  ASSERT_TRUE(rig.run());
  const auto asked = rig.tap.requested();
  // Each block is asked at most twice (the retry), and the chain ran once: 9 blocks.
  std::vector<BlockRef> distinct;
  for (const BlockRef& r : asked) {
    if (distinct.empty() || !(distinct.back() == r)) distinct.push_back(r);
  }
  EXPECT_EQ(distinct, head(ItemKind::kPatch, 32) +
                          blocks(ItemKind::kPatch, 32, BlockId::kTmt, 0, 0) +
                          blocks(ItemKind::kPatch, 32, BlockId::kTone, 0, 3));
  EXPECT_LE(asked.size(), 18u);
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
}

TEST(Reliability, ADamagedAnswerIsAskedAgainAtOnce) {
  LinkModel model;
  model.corruptAnswers = 0.15;
  model.seed = 5;
  ExchangeSettings settings;
  settings.retries = 4;
  Rig rig(model, settings);
  test::fillRandom(rig.module.memory().XV_Buffer, 9);
  rig.engine.RPQ.SendDatas("RARM", 0);
  ASSERT_TRUE(rig.run());
  EXPECT_GT(rig.link.stats().corrupted, 5u);
  EXPECT_EQ(readItem(rig.session.images, ItemKind::kRhythm, 32),
            readItem(rig.module.memory(), ItemKind::kRhythm, 32));
  // No time-out was needed: damaged answers are asked again as soon as they arrive.
  EXPECT_LT(rig.clock.now(), std::chrono::milliseconds(1500));
}

// The address of a data set from the module.
std::string answerAddress(std::span<const Byte> m) {
  return m.size() > 10 ? toHex(Address{{m[6], m[7], m[8], m[9]}}) : "";
}

TEST(Reliability, ALoopedBackBlockAfterARetryReachesTheImage) {
  for (const auto fault : {VirtualLink::Fault::kDrop, VirtualLink::Fault::kCorrupt}) {
    Rig rig(LinkModel::din());
    test::fillRandom(rig.module.memory().XV_Buffer, 4);
    test::setPatchTypes(rig.module.memory(), ItemKind::kPatch, 0);
    int commons = 0;
    rig.link.setFault([&](std::span<const Byte> answer) {
      const bool first = answerAddress(answer) == "1F 00 00 00" && commons++ == 0;
      return first ? fault : VirtualLink::Fault::kNone;
    });
    rig.session.edit.EditMode = Mode::kPatch;
    rig.engine.RPQ.SendDatas("RAPTCMB", 0);
    ASSERT_TRUE(rig.run());
    // The common was asked twice and the chain ran once.
    const std::vector<BlockRef> first{{ItemKind::kPatch, 32, BlockId::kCommon, 0}};
    EXPECT_EQ(rig.tap.requested(), first + head(ItemKind::kPatch, 32));
    EXPECT_EQ(rig.session.TransferState, transfer::kNone);

    // The patch is renamed and its common block sent with the block sender.
    const BlockRef common{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};
    auto bytes = readBlock(rig.session.images, common, 0, 79);
    const std::string name = "Renamed Pad ";
    std::copy(name.begin(), name.end(), bytes.begin());
    ASSERT_TRUE(rig.engine.transmit.sendPatchBlock(0, 0x00, 0, 0, bytes));
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(readBlock(rig.module.memory(), common, 0, 79), bytes);
    EXPECT_EQ(readBlock(rig.session.images, common, 0, 79), bytes)
        << "fault " << static_cast<int>(fault);
  }
}

TEST(Reliability, ALateAnswerWithOtherBytesIsNewerAndStored) {
  // Slower than the time-out: the common is asked twice, and between the two askings the
  // module's patch changes.
  LinkModel slow = LinkModel::din(std::chrono::milliseconds(2000));
  slow.oneAtATime = false;  // every asking answered 2 s after it arrives
  Rig rig(slow);
  test::setPatchTypes(rig.module.memory(), ItemKind::kPatch, 0);
  const BlockRef common{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};
  rig.session.edit.EditMode = Mode::kPatch;
  rig.engine.RPQ.SendDatas("RAPTCMB", 0);
  rig.clock.advance(std::chrono::milliseconds(1000));
  const std::vector<Byte> renamed{'N', 'e', 'w', 'e', 'r'};
  writeBlock(rig.module.memory(), common, 0, renamed);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(readBlock(rig.session.images, common, 0, 5), renamed);
  // The chain still ran once.
  std::vector<BlockRef> distinct;
  for (const BlockRef& r : rig.tap.requested()) {
    if (distinct.empty() || !(distinct.back() == r)) distinct.push_back(r);
  }
  EXPECT_EQ(distinct, head(ItemKind::kPatch, 32));
}

// The module answers a request before it reads an edit sent after it: the edit made while the
// answer is on its way must not be lost under the older bytes of the answer.
TEST(Reliability, AnEditMadeWhileTheAnswerIsOnItsWayIsKept) {
  Rig rig(LinkModel::din(std::chrono::milliseconds(300)));
  test::setPatchTypes(rig.module.memory(), ItemKind::kPatch, 0);
  const BlockRef common{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};
  const std::vector<Byte> before{'O', 'l', 'd'};
  writeBlock(rig.module.memory(), common, 0, before);
  rig.session.edit.EditMode = Mode::kPatch;
  rig.engine.RPQ.SendDatas("RAPTCM", 0);
  rig.clock.advance(std::chrono::milliseconds(50));  // the request has left; no answer yet
  ASSERT_EQ(rig.tap.requested().size(), 1u);
  const std::vector<Byte> edit{'N', 'e', 'w'};
  rig.session.writeEdit(common, 0, edit);
  rig.session.SendDT1(*blockAddress(common), edit);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(readBlock(rig.module.memory(), common, 0, 3), edit);
  EXPECT_EQ(readBlock(rig.session.images, common, 0, 3), edit);
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
}

TEST(Reliability, TimeOutsStartWhenTheRequestLeavesThePacedOutput) {
  struct Case {
    const char* mode;
    int number;
  };
  // Paste a rhythm set into the temporary rhythm set (seconds of paced output), then at once
  // receive it, or write it to user rhythm set 3.
  for (const Case& c : {Case{"RARM", 0}, Case{"WR_RM_XV", 2}}) {
    Rig rig(LinkModel::din());
    PacedOutput paced(rig.clock, rig.tap);
    rig.session.setOutput(&paced);
    test::fillRandom(rig.session.XV_Buffer, 21);
    rig.session.edit.EditMode = Mode::kRhythm;
    ASSERT_TRUE(rig.engine.transmit.sendRhythm(
        0, readItem(rig.session.images, ItemKind::kRhythm, kTemporaryIndex)));
    EXPECT_GT(paced.queued().estimated, std::chrono::seconds(5));
    rig.engine.RPQ.SendDatas(c.mode, c.number);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.session.TransferState, transfer::kNone) << c.mode;
    EXPECT_EQ(rig.session.ReceiveStatus.find("No answer"), std::string::npos)
        << rig.session.ReceiveStatus;
    const auto shown = readItem(rig.session.images, ItemKind::kRhythm, kTemporaryIndex);
    EXPECT_EQ(readItem(rig.module.memory(), ItemKind::kRhythm, kTemporaryIndex), shown);
    if (c.number == 2) {
      EXPECT_EQ(readItem(rig.module.memory(), ItemKind::kUserRhythm, 2), shown);
      EXPECT_EQ(readItem(rig.session.images, ItemKind::kUserRhythm, 2), shown);
    }
  }
}

TEST(Reliability, AFailedRefreshLeavesTheUserLocationAlone) {
  Rig rig(LinkModel::din());
  rig.link.setPowered(false);
  test::fillRandom(rig.session.XV_Buffer, 22);
  const auto before = readItem(rig.session.images, ItemKind::kUserRhythm, 2);
  rig.session.edit.EditMode = Mode::kRhythm;
  rig.engine.RPQ.SendDatas("WR_RM_XV", 2);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(readItem(rig.session.images, ItemKind::kUserRhythm, 2), before);
  EXPECT_EQ(rig.tap.dataSets().size(), 0u);
}

}  // namespace
}  // namespace quillon

namespace quillon {
namespace {

using test::Rig;

std::string editorName(const Rig& rig, ItemKind kind, int index) {
  return itemName(readBlock(rig.session.images, {kind, index, BlockId::kCommon, 0}, 0, 12));
}
std::string moduleName(const Rig& rig, ItemKind kind, int index) {
  return itemName(readBlock(rig.module.memory(), {kind, index, BlockId::kCommon, 0}, 0, 12));
}

// A choice in a bank window reaches the virtual module as the module's setup select; with
// "Auto Dp" the editor then receives what the module holds in its temporary area.
TEST(Chains, AChosenSoundArrivesInTheTemporaryArea) {
  struct Case {
    const char* what;
    bool performance;
    int msb, lsb, program;
    const char* receive;
    ItemKind kind;
    int index;
    std::string name;  // empty: the name of the user item of `program`
  };
  const Case cases[] = {
      {"a user patch", false, 87, 0, 4, "RAPTCMB", ItemKind::kPatch, kTemporaryIndex, ""},
      {"a preset patch", false, 87, 64, 1, "RAPTCMB", ItemKind::kPatch, kTemporaryIndex,
       "Bright Piano"},
      {"a user rhythm set", false, 86, 0, 1, "RARMB", ItemKind::kRhythm, kTemporaryIndex, ""},
      {"a preset rhythm set", false, 86, 64, 0, "RARMB", ItemKind::kRhythm, kTemporaryIndex,
       "PopDrumSet 1"},
      {"a user performance", true, 85, 0, 2, "RWPFCF", ItemKind::kPerformance, 0, ""},
      {"a preset performance", true, 85, 64, 1, "RWPFCF", ItemKind::kPerformance, 0, "Seq:Pop"},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.module.initialiseSounds();
    if (c.performance) {
      rig.engine.system.selectPerformance(c.msb, c.lsb, c.program);
    } else {
      rig.engine.system.selectPatch(c.msb, c.lsb, c.program);
    }
    rig.engine.RPQ.SendDatas(c.receive, 0);
    ASSERT_TRUE(rig.run()) << c.what;
    const ItemKind user = c.kind == ItemKind::kPatch    ? ItemKind::kUserPatch
                          : c.kind == ItemKind::kRhythm ? ItemKind::kUserRhythm
                                                        : ItemKind::kUserPerformance;
    const std::string expected =
        c.name.empty() ? moduleName(rig, user, c.program) : itemName(nameBytes(c.name));
    EXPECT_EQ(editorName(rig, c.kind, c.index), expected) << c.what;
    if (c.name.empty() && c.kind == ItemKind::kPatch) {
      // More than the name came: the user patch's effects.
      EXPECT_EQ(readBlock(rig.session.images, {c.kind, c.index, BlockId::kChorus, 0}, 0, 52),
                readBlock(rig.module.memory(), {user, c.program, BlockId::kChorus, 0}, 0, 52));
    }
  }
}

// ---- Every operation code walked through the exchange: which blocks its chain asks, whether
// it ends, and what the arrivals refresh and fill.

BlockRef systemBlock(BlockId id) {
  return decodeAddress(systemRequest(id).address)->ref;
}

std::size_t refreshes(const test::RecordingViews& views, Refresh how) {
  return static_cast<std::size_t>(std::count_if(views.arrived.begin(), views.arrived.end(),
                                                [how](const auto& a) { return a.second == how; }));
}

TEST(TransferPolicy, EveryCodeAsksItsChainAndEndsAsItsRowSays) {
  constexpr auto P = ItemKind::kPerformance;
  constexpr auto T = ItemKind::kPatch;
  constexpr auto R = ItemKind::kRhythm;
  constexpr int kTemp = kTemporaryIndex;
  const auto tempPatch = head(T, kTemp) + blocks(T, kTemp, BlockId::kTmt, 0, 0) +
                         blocks(T, kTemp, BlockId::kTone, 0, 3);
  const auto tempRhythm = head(R, kTemp) + blocks(R, kTemp, BlockId::kRhythmTone, 0, 87);
  struct Case {
    TransferCode code;
    std::optional<Request> first;
    std::vector<BlockRef> asked;
    bool ends;
    std::size_t effectLabels = 0;  // refreshes of the effect labels
    std::size_t keyNames = 0;      // names written into the key list
  };
  const auto common = [](ItemKind kind, int index) { return blockRequest(kind, index, 0x00, 0); };
  const Case cases[] = {
      // No operation: the answer is stored and asks for nothing.
      {transfer::kNone, common(T, kTemp), blocks(T, kTemp, BlockId::kCommon, 0, 0), true},
      // A 4-tone patch (the module's patches all are) asks its tone mix table and tones.
      {transfer::kItem, common(T, kTemp), tempPatch, true},
      {transfer::kSystem,
       systemRequest(BlockId::kSetup),
       {systemBlock(BlockId::kSetup), systemBlock(BlockId::kSystemCommon),
        systemBlock(BlockId::kSystemEq)},
       true},
      // The last rhythm set of the bank, with no bulk job to go on: the receive ends.
      {transfer::kBulk, common(ItemKind::kUserRhythm, 3),
       head(ItemKind::kUserRhythm, 3) +
           blocks(ItemKind::kUserRhythm, 3, BlockId::kRhythmTone, 0, 87),
       true},
      {transfer::kPatchLabels, common(T, kTemp), tempPatch, true, 3},
      {transfer::kPatchToReverb, common(T, kTemp), head(T, kTemp), true, 3},
      {transfer::kPerformanceEffects, common(P, 0), head(P, 0), true},
      {transfer::kEffectChorus, blockRequest(T, kTemp, 0x04, 0),
       blocks(T, kTemp, BlockId::kChorus, 0, 0), true},
      {transfer::kEffectReverb, blockRequest(T, kTemp, 0x06, 0),
       blocks(T, kTemp, BlockId::kReverb, 0, 0), true},
      {transfer::kEffectMfx, blockRequest(T, kTemp, 0x02, 0), blocks(T, kTemp, BlockId::kMfx, 0, 0),
       true},
      {transfer::kCopyBlock, blockRequest(T, kTemp, 0x20, 2),
       blocks(T, kTemp, BlockId::kTone, 2, 2), true},
      {transfer::kCopyItem, common(T, kTemp), tempPatch, true},
      // The rhythm tone librarian takes the first rhythm tone that arrives.
      {transfer::kLibrarian, common(R, kTemp),
       head(R, kTemp) + blocks(R, kTemp, BlockId::kRhythmTone, 0, 0), true},
      {transfer::kNameScan, blockRequest(ItemKind::kUserRhythm, 0, kNameScanCode, 0),
       blocks(ItemKind::kUserRhythm, 0, BlockId::kCommon, 0, 0) +
           std::vector<BlockRef>{{ItemKind::kUserRhythm, 1, BlockId::kCommon, 0},
                                 {ItemKind::kUserRhythm, 2, BlockId::kCommon, 0},
                                 {ItemKind::kUserRhythm, 3, BlockId::kCommon, 0}},
       true},
      {transfer::kRhythmKeyNames, common(R, kTemp), tempRhythm, true, 3, 88},
      {transfer::kRhythmToReverb, common(R, kTemp), head(R, kTemp), true, 3},
      // Nothing is being read back: the block is stored and the verified write, which has
      // nothing to say, keeps the operation.
      {transfer::kVerify, common(T, kTemp), blocks(T, kTemp, BlockId::kCommon, 0, 0), false},
      // No card-name scan listens: the operation ends at the name.
      {transfer::kCardNames, common(T, kTemp), blocks(T, kTemp, BlockId::kCommon, 0, 0), true},
      // The refreshed item goes on to the user write.
      {transfer::kWriteUser, common(T, kTemp), tempPatch, true},
  };

  // Each row once, and each row walked here.
  std::set<TransferCode> rows;
  for (const TransferPolicy& p : transferPolicies()) EXPECT_TRUE(rows.insert(p.code).second);
  std::set<TransferCode> walked;
  for (const Case& c : cases) walked.insert(c.code);
  EXPECT_EQ(rows, walked);
  EXPECT_EQ(transferPolicy(static_cast<TransferCode>(5)).code, transfer::kNone);

  for (const Case& c : cases) {
    SCOPED_TRACE(codeNumber(c.code));
    Rig rig;
    test::fillRandom(rig.module.memory().XV_Buffer, 7);
    test::setPatchTypes(rig.module.memory(), T, 0);
    const std::vector<Byte> before(rig.session.images.XV_Buffer.bytes().begin(),
                                   rig.session.images.XV_Buffer.bytes().end());
    rig.engine.exchange.startOperation(c.code);
    rig.engine.exchange.ask(c.first);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.tap.requested(), c.asked);
    EXPECT_EQ(rig.session.TransferState == transfer::kNone, c.ends);
    EXPECT_EQ(refreshes(rig.views, Refresh::kEffectLabels), c.effectLabels);
    EXPECT_EQ(refreshes(rig.views, Refresh::kKeyListName), c.keyNames);

    const auto tone2 = readBlock(rig.module.memory(), {T, kTemp, BlockId::kTone, 2}, 0, 137);
    const auto& clips = rig.session.clips;
    const auto effectData = std::count_if(
        rig.views.actions.begin(), rig.views.actions.end(),
        [](const WindowAction& a) { return std::holds_alternative<action::EffectData>(a); });
    EXPECT_EQ(effectData > 0, c.code == transfer::kEffectChorus ||
                                  c.code == transfer::kEffectReverb ||
                                  c.code == transfer::kEffectMfx);
    if (c.code == transfer::kCopyBlock) {
      EXPECT_EQ(clips.PatchClip.tone, std::vector<std::vector<Byte>>{tone2});
    }
    if (c.code == transfer::kCopyItem) {
      // What a 4-tone patch's chain brought: common to tone 4 (its split keys are not asked).
      const auto held = readItem(rig.module.memory(), T, kTemp);
      ASSERT_EQ(clips.PatchClip.whole.size(), 1u);
      ASSERT_EQ(clips.PatchClip.whole[0].size(), held.size());
      EXPECT_TRUE(std::equal(held.begin(), held.begin() + 948, clips.PatchClip.whole[0].begin()));
    }
    if (c.code == transfer::kLibrarian) {
      EXPECT_EQ(clips.RhythmClip.rhythmTone,
                std::vector<std::vector<Byte>>{
                    readBlock(rig.module.memory(), {R, kTemp, BlockId::kRhythmTone, 0}, 0, 193)});
    }
    if (c.code == transfer::kCardNames) {
      // The answer is a name: the image keeps what it had.
      const auto after = rig.session.images.XV_Buffer.bytes();
      EXPECT_TRUE(std::equal(after.begin(), after.end(), before.begin(), before.end()));
    }
  }
}

// A copy leaves the patch type the editor chose its chains by; a receive notes the new one.
TEST(TransferPolicy, ACopyLeavesThePatchTypeAReceiveNotesIt) {
  constexpr auto T = ItemKind::kPatch;
  constexpr int kTemp = kTemporaryIndex;
  Rig rig;
  test::setPatchTypes(rig.module.memory(), T, 1);
  rig.engine.exchange.startOperation(transfer::kCopyItem);
  rig.engine.exchange.askBlock(T, kTemp, 0x00, 0);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.session.patchType[kTemp], 0);  // as it was
  rig.engine.exchange.startOperation(transfer::kItem);
  rig.engine.exchange.askBlock(T, kTemp, 0x00, 0);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.session.patchType[kTemp], 1);
}

}  // namespace
}  // namespace quillon
