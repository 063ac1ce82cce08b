// Verified writes: what was sent to user memory is read back and compared.
#include <gtest/gtest.h>

#include "device/verify.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

std::vector<Byte> randomItem(ItemKind kind, std::uint32_t seed, Byte patchType) {
  std::mt19937 random(seed);
  std::vector<Byte> item(itemDef(kind).size);
  for (Byte& b : item) b = static_cast<Byte>(random() % 128);
  if (kind == ItemKind::kUserPatch) item[13] = patchType;
  return item;
}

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
    model.seed = 3;
    ExchangeSettings settings;
    settings.verifyWrites = true;
    settings.window = c.window;
    Rig rig(model, settings);
    for (int n = 0; n < 8; ++n) {
      const auto item = randomItem(ItemKind::kUserPatch, static_cast<std::uint32_t>(n + 1),
                                   static_cast<Byte>(n % 2));
      ASSERT_TRUE(rig.engine.transmit.writeUserItem(ItemKind::kUserPatch, n, item, false));
    }
    if (c.powerOffAfterWrite) {
      rig.clock.advance(std::chrono::seconds(3));  // the write has reached the module
      rig.link.setPowered(false);
    }
    ASSERT_TRUE(rig.run());
    EXPECT_FALSE(rig.engine.verifier.running()) << c.what;
    const auto checks = rig.engine.verifier.results();
    ASSERT_EQ(checks.size(), 8u) << c.what;
    for (const ItemCheck& check : checks) {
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
        EXPECT_EQ(check.verdict, Verdict::kUnanswered) << describeCheck(check);
      } else {
        // Never verified when the module lacks what was sent; never differing when it has it.
        EXPECT_EQ(check.verdict, arrived ? Verdict::kVerified : Verdict::kDiffers)
            << c.what << ": " << describeCheck(check);
      }
    }
    if (c.damageToModule > 0) {
      EXPECT_FALSE(rig.engine.verifier.allVerified()) << "the dice damaged nothing: " << c.what;
      EXPECT_EQ(rig.session.ReceiveStatus.rfind(" Not verified: ", 0), 0u)
          << rig.session.ReceiveStatus;
    } else if (!c.powerOffAfterWrite) {
      EXPECT_TRUE(rig.engine.verifier.allVerified()) << c.what;
      EXPECT_EQ(rig.session.ReceiveStatus, " Verified: 8 written");
    }
  }
}

TEST(VerifiedWrite, DescribesWhereAnItemDiffers) {
  const ItemCheck differs{ItemKind::kUserPatch, 5, Verdict::kDiffers,
                          BlockRef{ItemKind::kUserPatch, 5, BlockId::kTone, 1}, 17};
  EXPECT_EQ(describeCheck(differs), "User Patch: 6 differs at Tone 2, byte 17");
  const ItemCheck silent{ItemKind::kUserRhythm, 2, Verdict::kUnanswered,
                         BlockRef{ItemKind::kUserRhythm, 2, BlockId::kCommon, 0}, 0};
  EXPECT_EQ(describeCheck(silent), "User Rhythm: 3 unanswered (40 20 00 00)");
  EXPECT_EQ(describeCheck({ItemKind::kSystem, 0, Verdict::kVerified, std::nullopt, 0}),
            "System verified");
}

}  // namespace
}  // namespace quillon
