// Framing -> virtual module -> answer -> address decode: every block of every item lands at
// its exact image offset.
#include <gtest/gtest.h>

#include <random>

#include "device/memory_map.h"
#include "device/requests.h"
#include "device/session.h"
#include "emulator/virtual_link.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

TEST(Loopback, EveryBlockOfEveryItemLandsAtItsImageOffset) {
  ManualScheduler clock;
  VirtualModule module;
  module.setPartCount(32);  // every block of the map
  test::fillRandom(module.memory().XV_Buffer, 1);
  test::fillRandom(module.memory().XV_UserData, 2);
  VirtualLink link(clock, module);
  drainOn(clock, link.input());
  Session session;
  session.setOutput(&link.output());

  // Each answer is decoded and written where its address says; the test then checks that the
  // bytes are those of the same block in the module's memory.
  std::vector<Located> landed;
  link.input().setInputHandler([&](std::span<const Byte> m) {
    const Parsed p = parseExclusive(m);
    ASSERT_TRUE(p.message);
    const auto stored = writeAtAddress(session.images, p.message->address, p.message->body);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->written, p.message->body.size());
    landed.push_back(stored->at);
  });

  std::size_t requests = 0;
  for (const ItemDef& item : allItems()) {
    for (int index = 0; index < item.count; ++index) {
      for (const BlockDef& b : blocksOf(item.layout)) {
        for (int r = 0; r < b.count; ++r) {
          const BlockRef ref{item.kind, index, b.id, r};
          const auto request = item.kind == ItemKind::kSystem
                                   ? std::optional<Request>(systemRequest(b.id))
                                   : blockRequest(item.kind, index, b.code, r);
          ASSERT_TRUE(request) << describe(ref);
          ASSERT_EQ(request->address, *blockAddress(ref)) << describe(ref);
          ASSERT_TRUE(sendRequest(session, request));
          ++requests;
          clock.runUntilIdle();
          ASSERT_EQ(landed.size(), requests) << "no answer for " << describe(ref);
          ASSERT_EQ(landed.back(), (Located{ref, 0})) << describe(ref);
        }
      }
    }
  }

  // Everything but the unused tail of the system item and the spare bytes now matches.
  const auto ours = session.XV_Buffer.bytes();
  const auto theirs = module.memory().XV_Buffer.bytes();
  EXPECT_TRUE(std::equal(ours.begin(), ours.begin() + 65, theirs.begin()));
  EXPECT_TRUE(std::equal(ours.begin() + 447, ours.end() - 1, theirs.begin() + 447));
  EXPECT_EQ(ours.back(), 0);
  const auto userOurs = session.XV_UserData.bytes();
  const auto userTheirs = module.memory().XV_UserData.bytes();
  EXPECT_TRUE(std::equal(userOurs.begin(), userOurs.end() - 1, userTheirs.begin()));
  EXPECT_EQ(userOurs.back(), 0);
}

}  // namespace
}  // namespace quillon
