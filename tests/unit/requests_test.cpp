/*
 * Checks the address and size that block and system requests compute for each item kind, index,
 * block code and repeat. It also checks that the partial request helpers frame RQ1 messages into a
 * session's sent log. Each expected string pairs a four-byte address with a four-byte size. A code
 * or repeat that matches no block yields no request at all.
 */
#include <gtest/gtest.h>

#include "device/requests.h"
#include "device/session.h"

namespace quillon {
namespace {

// Renders an optional request as its address and size in hex, or "none" when nothing was built, so
// one table column can hold both outcomes.
std::string hex(const std::optional<Request>& r) {
  if (!r) return "none";
  return toHex(r->address) + " / " + toHex(r->size);
}

TEST(Requests, BlockRequests) {
  struct Case {
    ItemKind kind;
    int index, code, repeat;
    const char* expected;
  };
  // For performance rows the repeat is added to the third address byte: code 0x10 with repeat 15
  // gives 1F, and code 0x20 with repeat 31 gives 3F. User patch index 127 is accepted but index
  // 128 gives none, as do repeat 4 on patch code 0x20 and the code values that match no block.
  const Case cases[] = {
      {ItemKind::kPatch, 32, 0x00, 0, "1F 00 00 00 / 00 00 00 4F"},
      {ItemKind::kPatch, 7, 0x20, 2, "12 60 24 00 / 00 00 01 09"},
      {ItemKind::kRhythm, 2, 0x10, 87, "11 51 3E 00 / 00 00 01 41"},
      {ItemKind::kPatch, 32, 0x30, 87, "1F 00 45 60 / 00 00 00 0C"},
      {ItemKind::kUserRhythm, 3, 0x10, 56, "40 31 00 00 / 00 00 01 41"},
      {ItemKind::kRhythm, 5, 0x04, 0, "12 30 04 00 / 00 00 00 34"},
      {ItemKind::kPerformance, 0, 0x00, 0, "10 00 00 00 / 00 00 00 35"},
      {ItemKind::kPerformance, 0, 0x02, 0, "10 00 02 00 / 00 00 01 11"},
      {ItemKind::kPerformance, 0, 0x10, 15, "10 00 1F 00 / 00 00 00 0C"},
      {ItemKind::kPerformance, 0, 0x20, 31, "10 00 3F 00 / 00 00 00 21"},
      {ItemKind::kPatch, 32, 0x10, 0, "1F 00 10 00 / 00 00 00 29"},
      {ItemKind::kPatch, 32, 0x06, 0, "1F 00 06 00 / 00 00 00 53"},
      {ItemKind::kRhythm, 32, 0x00, 0, "1F 10 00 00 / 00 00 00 12"},
      // Name scans of user items.
      {ItemKind::kUserPatch, 0, 100, 0, "30 00 00 00 / 00 00 00 0E"},
      {ItemKind::kUserPatch, 127, 100, 0, "30 7F 00 00 / 00 00 00 0E"},
      {ItemKind::kUserPerformance, 5, 100, 0, "20 05 00 00 / 00 00 00 0E"},
      {ItemKind::kUserRhythm, 2, 100, 0, "40 20 00 00 / 00 00 00 0E"},
      // Any other block code asks nothing.
      {ItemKind::kPatch, 32, 100, 0, "none"},
      {ItemKind::kPatch, 32, 0x01, 0, "none"},
      {ItemKind::kPatch, 32, 0x22, 0, "none"},
      {ItemKind::kPerformance, 0, 0x30, 0, "none"},
      {ItemKind::kRhythm, 32, 0x20, 0, "none"},
      {ItemKind::kPatch, 32, 0x20, 4, "none"},
      {ItemKind::kUserPatch, 128, 0x00, 0, "none"},
  };
  for (const Case& c : cases) {
    // The streamed kind, index, code and repeat identify which row failed.
    EXPECT_EQ(hex(blockRequest(c.kind, c.index, c.code, c.repeat)), c.expected)
        << int(c.kind) << " " << c.index << " code " << c.code << " repeat " << c.repeat;
  }
  // System blocks take only a block id, with no item index or repeat.
  EXPECT_EQ(hex(systemRequest(BlockId::kSetup)), "01 00 00 00 / 00 00 00 0F");
  EXPECT_EQ(hex(systemRequest(BlockId::kSystemCommon)), "02 00 00 00 / 00 00 00 21");
  EXPECT_EQ(hex(systemRequest(BlockId::kSystemEq)), "02 00 02 00 / 00 00 00 11");
}

TEST(Requests, PartialRequestsGoOutThroughTheSession) {
  Session session;
  EXPECT_TRUE(requestPartBankSelect(session, 31));
  requestTemporaryPatchChorusHead(session);
  requestTemporaryRhythmChorusHead(session);
  // Block code 0x66 has no block, so this call returns false and sends nothing, which leaves three
  // messages in the log.
  EXPECT_FALSE(requestTemporaryPatchBlock(session, 0x66, 0));
  ASSERT_EQ(session.SentLog.size(), 3u);
  // Each logged message is F0 41, device id 10, model bytes 00 10, command 11, four address bytes,
  // four size bytes, a checksum and F7.
  EXPECT_EQ(hexBytes(session.SentLog[0]), "F0 41 10 00 10 11 10 00 3F 04 00 00 00 03 2A F7");
  EXPECT_EQ(hexBytes(session.SentLog[1]), "F0 41 10 00 10 11 1F 00 04 00 00 00 00 04 59 F7");
  EXPECT_EQ(hexBytes(session.SentLog[2]), "F0 41 10 00 10 11 1F 10 04 00 00 00 00 04 49 F7");
}

}  // namespace
}  // namespace quillon
