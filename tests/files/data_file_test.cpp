/*
 * Checks that kindByLength maps exact file lengths to data kinds, with any other length giving
 * none, and that namesIn lists the names held in a patch bank.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "files/data_file.h"

namespace quillon {
namespace {

TEST(DataFile, KindsAreToldByLength) {
  struct Case {
    std::size_t length;
    std::optional<DataKind> kind;
  };
  const Case cases[] = {
      {447, DataKind::kSystem},
      {426'825, DataKind::kUserData},
      {638'467, DataKind::kBuffer},
      {1'581, DataKind::kSinglePerformance},
      {2'004, DataKind::kSinglePatch},
      {17'282, DataKind::kSingleRhythm},
      {101'184, DataKind::kPerformanceBank},
      {256'512, DataKind::kPatchBank},
      {69'128, DataKind::kRhythmBank},
      {2'005, std::nullopt},
      {0, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(kindByLength(c.length), c.kind) << c.length;
}

TEST(DataFile, NamesInsideAFile) {
  std::vector<Byte> bank(256'512, 0);
  // 256'512 bytes hold 128 patches of 2'004 bytes, so this writes the 12-byte name of the last
  // one; the expected name shows the byte 1 as '?'.
  std::memcpy(&bank[2'004 * 127], "Last Patch\x01 ", 12);
  const auto names = namesIn(DataKind::kPatchBank, bank);
  ASSERT_EQ(names.size(), 128u);
  EXPECT_EQ(names[127].label, "Patch U:128");
  EXPECT_EQ(names[127].name, "Last Patch? ");
  EXPECT_TRUE(namesIn(DataKind::kPatchBank, std::vector<Byte>(100, 0)).empty());
}

}  // namespace
}  // namespace quillon
