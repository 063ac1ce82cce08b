// Verified writes: what was sent to user memory is read back and compared.
#include <gtest/gtest.h>

#include <cstring>

#include "device/verify.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

// Builds a reproducible item of 7-bit bytes from a seed, so a test can rebuild the exact bytes
// later. For user patches, byte 13 is forced to the given patch type.
std::vector<Byte> randomItem(ItemKind kind, std::uint32_t seed, Byte patchType) {
  std::mt19937 random(seed);
  std::vector<Byte> item(itemDef(kind).size);
  for (Byte& b : item) b = static_cast<Byte>(random() % 128);
  if (kind == ItemKind::kUserPatch) item[13] = patchType;
  return item;
}

// Each case writes eight user patches with verification on. Each item's verdict is then checked
// against what actually reached module memory.
TEST(VerifiedWrite, WritesAreReadBackItemByItem) {
  struct Case {
    const char* what;
    double damageToModule;  // chance that a data set to the module is damaged
    bool powerOffAfterWrite;
    int window;
  };
  const Case cases[] = {
      {"a good cable", 0.0, false, 1},
      {"a good cable, asking ahead", 0.0, false, 4},
      {"some data sets damaged on the way", 0.05, false, 4},
      {"a module switched off after the write", 0.0, true, 1},
  };
  for (const Case& c : cases) {
    LinkModel model = LinkModel::din();
    model.corruptIncoming = c.damageToModule;
    // A fixed seed makes the choice of damaged data sets repeatable from run to run.
    model.seed = 3;
    ExchangeSettings settings;
    settings.verifyWrites = true;
    settings.window = c.window;
    Rig rig(model, settings);
    for (int n = 0; n < 8; ++n) {
      // The seed n + 1 and the alternating types 0 and 1 are reproduced below to rebuild each
      // expected item.
      const auto item = randomItem(ItemKind::kUserPatch, static_cast<std::uint32_t>(n + 1),
                                   static_cast<Byte>(n % 2));
      ASSERT_TRUE(rig.engine.transmit.writeUserItem(ItemKind::kUserPatch, n, item, false));
    }
    Micros off{0};
    if (c.powerOffAfterWrite) {
      // Three seconds lets the written data reach the module before it goes silent, so only the
      // read-back meets no answer.
      rig.clock.advance(std::chrono::seconds(3));  // the write has reached the module
      rig.link.setPowered(false);
      off = rig.clock.now();
    }
    ASSERT_TRUE(rig.run());
    EXPECT_FALSE(rig.engine.verifier.running()) << c.what;
    const auto checks = rig.engine.verifier.results();
    ASSERT_EQ(checks.size(), 8u) << c.what;
    for (const ItemCheck& check : checks) {
      // The plan is rebuilt from the same seed and checked against module memory. An item counts
      // as arrived only when every planned block holds its bytes.
      const auto plan =
          itemPlan(ItemKind::kUserPatch, check.index,
                   randomItem(ItemKind::kUserPatch, static_cast<std::uint32_t>(check.index + 1),
                              static_cast<Byte>(check.index % 2)),
                   16);
      bool arrived = true;
      for (const PlannedBlock& b : plan) {
        arrived = arrived && readBlock(rig.module.memory(), b.ref, 0, b.data.size()) == b.data;
      }
      if (c.powerOffAfterWrite) {
        // The first block without an answer ends the read-back: nothing came back meanwhile.
        EXPECT_EQ(check.verdict, check.index == 0 ? Verdict::kUnanswered : Verdict::kNotChecked)
            << describeCheck(check);
      } else {
        // Never verified when the module lacks what was sent; never differing when it has it.
        EXPECT_EQ(check.verdict, arrived ? Verdict::kVerified : Verdict::kDiffers)
            << c.what << ": " << describeCheck(check);
      }
    }
    if (c.powerOffAfterWrite) {
      const auto& s = rig.engine.exchange.settings();
      // After power-off the read-back must give up within one block's attempts, retries plus one
      // times the answer time-out, with 100 ms of slack.
      EXPECT_LE(rig.clock.now() - off, (s.retries + 1) * s.answerTimeout + 100ms);
      EXPECT_FALSE(rig.engine.verifier.allVerified());
      EXPECT_EQ(
          rig.session.ReceiveStatus.rfind(" Not verified: no answer from the module since ", 0), 0u)
          << rig.session.ReceiveStatus;
    } else if (c.damageToModule > 0) {
      EXPECT_FALSE(rig.engine.verifier.allVerified()) << "the dice damaged nothing: " << c.what;
      EXPECT_EQ(rig.session.ReceiveStatus.rfind(" Not verified: ", 0), 0u)
          << rig.session.ReceiveStatus;
    } else if (!c.powerOffAfterWrite) {
      EXPECT_TRUE(rig.engine.verifier.allVerified()) << c.what;
      // With nothing damaged, every item verifies and the status counts the eight writes.
      EXPECT_EQ(rig.session.ReceiveStatus, " Verified: 8 written");
    }
  }
}

// Eight user patches written as one plan (a restore's), on a DIN cable.
struct Restore {
  // Builds one plan for eight type-0 user patches and sends it without verification. Each test
  // hands the plan to the verifier itself, later.
  explicit Restore(int window, LinkModel model = LinkModel::din()) : rig(model, settings(window)) {
    for (int n = 0; n < 8; ++n) {
      for (PlannedBlock& b :
           itemPlan(ItemKind::kUserPatch, n,
                    randomItem(ItemKind::kUserPatch, static_cast<std::uint32_t>(n + 1), 0), 16)) {
        plan.push_back(std::move(b));
      }
    }
    rig.engine.transmit.sendPlan(plan, false);
  }
  // Only the window differs from the default settings.
  static ExchangeSettings settings(int window) {
    ExchangeSettings s;
    s.window = window;
    return s;
  }
  // Counts the verifier's current results that carry the given verdict.
  std::size_t count(Verdict v) const {
    const auto checks = rig.engine.verifier.results();
    return static_cast<std::size_t>(std::count_if(
        checks.begin(), checks.end(), [&](const ItemCheck& c) { return c.verdict == v; }));
  }
  Rig rig;
  WritePlan plan;
};

TEST(VerifiedWrite, AnItemIsVerifiedOnlyWhenAllItsBlocksCameBack) {
  for (const int window : {1, 8}) {
    Restore r(window);
    r.rig.clock.advance(std::chrono::seconds(5));  // the data sets have left
    std::size_t reported = 0;
    // progress reports how many planned blocks are done, and the loop below uses that count to
    // stop half way.
    r.rig.engine.verifier.progress = [&](std::size_t done, std::size_t) { reported = done; };
    r.rig.engine.verifier.add(r.plan);
    // Half way through, the items not read back whole are not verified yet.
    while (reported < r.plan.size() / 2) ASSERT_TRUE(r.rig.clock.runNext());
    EXPECT_TRUE(r.rig.engine.verifier.running());
    // Eight patches of nine blocks make 72 blocks, so half way is 36. At most four items can be
    // whole by then, and at least four stay not checked.
    EXPECT_GE(r.count(Verdict::kNotChecked), 4u) << "window " << window;
    EXPECT_LE(r.count(Verdict::kVerified), 4u);
    // Stopped there, they stay not checked, and nothing more is asked.
    r.rig.engine.verifier.stop();
    EXPECT_EQ(r.rig.session.ReceiveStatus, " Not verified: stopped");
    const std::size_t asked = r.rig.tap.requested().size();
    ASSERT_TRUE(r.rig.run());
    // After the stop, running the clock out adds no requests.
    EXPECT_EQ(r.rig.tap.requested().size(), asked);
    EXPECT_FALSE(r.rig.engine.verifier.running());
    EXPECT_FALSE(r.rig.engine.verifier.allVerified());
    EXPECT_GE(r.count(Verdict::kNotChecked), 4u);
    EXPECT_EQ(r.count(Verdict::kNotChecked) + r.count(Verdict::kVerified), 8u);
    // A stop leaves no block marked as failed.
    EXPECT_TRUE(r.rig.engine.verifier.failedBlocks().empty());
  }
}

TEST(VerifiedWrite, AModuleThatGoesAwayEndsTheReadBackWithinItsTimeOuts) {
  for (const int window : {1, 8}) {
    Restore r(window);
    r.rig.clock.advance(std::chrono::seconds(5));
    std::size_t reported = 0;
    r.rig.engine.verifier.progress = [&](std::size_t done, std::size_t) { reported = done; };
    r.rig.engine.verifier.add(r.plan);
    while (reported < 20) ASSERT_TRUE(r.rig.clock.runNext());
    // Power goes off once 20 blocks are reported. At nine blocks per patch, that falls within the
    // third patch.
    r.rig.link.setPowered(false);
    const Micros off = r.rig.clock.now();
    ASSERT_TRUE(r.rig.run());
    const auto& s = r.rig.engine.exchange.settings();
    // One block's time-outs, and at most one more block's when other requests were on their
    // way (an answer came after the first was asked).
    EXPECT_LE(r.rig.clock.now() - off, 2 * (s.retries + 1) * s.answerTimeout + 100ms)
        << "window " << window;
    // silentFrom names the first block that was left unanswered.
    const auto& from = r.rig.engine.verifier.silentFrom();
    ASSERT_TRUE(from.has_value());
    EXPECT_EQ(from->index, 2) << describe(*from);  // patch 3: the first two hold 18 blocks
    EXPECT_EQ(r.count(Verdict::kVerified), 2u);
    // The two patches read back before power-off verify, and the other six are split between not
    // checked and unanswered.
    EXPECT_EQ(r.count(Verdict::kNotChecked) + r.count(Verdict::kUnanswered), 6u);
    EXPECT_EQ(r.rig.session.ReceiveStatus.rfind(
                  " Not verified: no answer from the module since 30 02 ", 0),
              0u)
        << r.rig.session.ReceiveStatus;
  }
}

TEST(VerifiedWrite, ABlockWrittenTwiceIsComparedWithTheLaterBytes) {
  // A capture of live edits: the temporary patch's name set to "FIRST", then "SECOND".
  auto name = [](const char* text) {
    std::vector<Byte> bytes(12, ' ');
    std::copy(text, text + std::strlen(text), bytes.begin());
    return bytes;
  };
  const BlockRef common{ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0};
  // The name is written twice at offset 0, then one byte at 20 and two at 21. The verifier must
  // expect "SECOND", the later bytes, for the name.
  const WritePlan edits{{common, name("FIRST"), 0},
                        {common, name("SECOND"), 0},
                        {common, {0x05}, 20},
                        {common, {0x06, 0x07}, 21}};
  // The edits are checked both raw and through mergedPlan, and either way one item verifies.
  for (const bool merged : {false, true}) {
    Rig rig(LinkModel::din());
    rig.engine.transmit.sendPlan(edits, false);
    rig.clock.advance(std::chrono::seconds(1));
    rig.engine.verifier.add(merged ? mergedPlan(edits) : edits);
    ASSERT_TRUE(rig.run());
    EXPECT_TRUE(rig.engine.verifier.allVerified()) << rig.session.ReceiveStatus;
    EXPECT_EQ(rig.session.ReceiveStatus, " Verified: 1 written");
    EXPECT_EQ(readBlock(rig.module.memory(), common, 0, 12), name("SECOND"));
  }
  // What sending again sends is what the file leaves: one run of the name, one of the rest.
  const WritePlan merged = mergedPlan(edits);
  // mergedPlan keeps the later name over the earlier one and joins the adjacent runs at 20 and 21
  // into one run of three bytes.
  ASSERT_EQ(merged.size(), 2u);
  EXPECT_EQ(merged[0].data, name("SECOND"));
  EXPECT_EQ(merged[1].offset, 20u);
  EXPECT_EQ(merged[1].data, (std::vector<Byte>{0x05, 0x06, 0x07}));
}

TEST(VerifiedWrite, DescribesWhereAnItemDiffers) {
  // describeCheck numbers items and repeats from 1 and gives a difference's block and byte offset.
  // It shows an unanswered block's address in hex, and System carries no number.
  const ItemCheck differs{ItemKind::kUserPatch, 5, Verdict::kDiffers,
                          BlockRef{ItemKind::kUserPatch, 5, BlockId::kTone, 1}, 17};
  EXPECT_EQ(describeCheck(differs), "User Patch: 6 differs at Tone 2, byte 17");
  const ItemCheck silent{ItemKind::kUserRhythm, 2, Verdict::kUnanswered,
                         BlockRef{ItemKind::kUserRhythm, 2, BlockId::kCommon, 0}, 0};
  EXPECT_EQ(describeCheck(silent), "User Rhythm: 3 unanswered (40 20 00 00)");
  EXPECT_EQ(describeCheck({ItemKind::kSystem, 0, Verdict::kVerified, std::nullopt, 0}),
            "System verified");
  EXPECT_EQ(describeCheck({ItemKind::kUserPatch, 20, Verdict::kNotChecked, std::nullopt, 0}),
            "User Patch: 21 not checked");
}

}  // namespace
}  // namespace quillon
