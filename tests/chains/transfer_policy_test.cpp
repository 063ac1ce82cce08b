// Every operation code walked through the exchange against the virtual module: which blocks
// its chain asks, whether it ends, and what the arrivals refresh and fill.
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

constexpr auto P = ItemKind::kPerformance;
constexpr auto T = ItemKind::kPatch;
constexpr auto R = ItemKind::kRhythm;
constexpr int kTemp = kTemporaryIndex;

std::vector<BlockRef> run(ItemKind kind, int index, BlockId id, int first, int last) {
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

BlockRef systemBlock(BlockId id) {
  return decodeAddress(systemRequest(id).address)->ref;
}

std::size_t refreshes(const test::RecordingViews& views, Refresh how) {
  return static_cast<std::size_t>(std::count_if(views.arrived.begin(), views.arrived.end(),
                                                [how](const auto& a) { return a.second == how; }));
}

TEST(TransferPolicy, EveryCodeAsksItsChainAndEndsAsItsRowSays) {
  const auto tempPatch =
      head(T, kTemp) + run(T, kTemp, BlockId::kTmt, 0, 0) + run(T, kTemp, BlockId::kTone, 0, 3);
  const auto tempRhythm = head(R, kTemp) + run(R, kTemp, BlockId::kRhythmTone, 0, 87);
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
      {transfer::kNone, common(T, kTemp), run(T, kTemp, BlockId::kCommon, 0, 0), true},
      // A 4-tone patch (the module's patches all are) asks its tone mix table and tones.
      {transfer::kItem, common(T, kTemp), tempPatch, true},
      {transfer::kSystem,
       systemRequest(BlockId::kSetup),
       {systemBlock(BlockId::kSetup), systemBlock(BlockId::kSystemCommon),
        systemBlock(BlockId::kSystemEq)},
       true},
      // The last rhythm set of the bank, with no bulk job to go on: the receive ends.
      {transfer::kBulk, common(ItemKind::kUserRhythm, 3),
       head(ItemKind::kUserRhythm, 3) + run(ItemKind::kUserRhythm, 3, BlockId::kRhythmTone, 0, 87),
       true},
      {transfer::kPatchLabels, common(T, kTemp), tempPatch, true, 3},
      {transfer::kPatchToReverb, common(T, kTemp), head(T, kTemp), true, 3},
      {transfer::kPerformanceEffects, common(P, 0), head(P, 0), true},
      {transfer::kEffectChorus, blockRequest(T, kTemp, 0x04, 0),
       run(T, kTemp, BlockId::kChorus, 0, 0), true},
      {transfer::kEffectReverb, blockRequest(T, kTemp, 0x06, 0),
       run(T, kTemp, BlockId::kReverb, 0, 0), true},
      {transfer::kEffectMfx, blockRequest(T, kTemp, 0x02, 0), run(T, kTemp, BlockId::kMfx, 0, 0),
       true},
      {transfer::kCopyBlock, blockRequest(T, kTemp, 0x20, 2), run(T, kTemp, BlockId::kTone, 2, 2),
       true},
      {transfer::kCopyItem, common(T, kTemp), tempPatch, true},
      // The rhythm tone librarian takes the first rhythm tone that arrives.
      {transfer::kLibrarian, common(R, kTemp),
       head(R, kTemp) + run(R, kTemp, BlockId::kRhythmTone, 0, 0), true},
      {transfer::kNameScan, blockRequest(ItemKind::kUserRhythm, 0, kNameScanCode, 0),
       run(ItemKind::kUserRhythm, 0, BlockId::kCommon, 0, 0) +
           std::vector<BlockRef>{{ItemKind::kUserRhythm, 1, BlockId::kCommon, 0},
                                 {ItemKind::kUserRhythm, 2, BlockId::kCommon, 0},
                                 {ItemKind::kUserRhythm, 3, BlockId::kCommon, 0}},
       true},
      {transfer::kRhythmKeyNames, common(R, kTemp), tempRhythm, true, 3, 88},
      {transfer::kRhythmToReverb, common(R, kTemp), head(R, kTemp), true, 3},
      // Nothing is being read back: the block is stored and the verified write, which has
      // nothing to say, keeps the operation.
      {transfer::kVerify, common(T, kTemp), run(T, kTemp, BlockId::kCommon, 0, 0), false},
      // No card-name scan listens: the operation ends at the name.
      {transfer::kCardNames, common(T, kTemp), run(T, kTemp, BlockId::kCommon, 0, 0), true},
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
