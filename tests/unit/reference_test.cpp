/*
 * Checks that each bundled reference table reports its expected row count and first header, that a
 * column is found by its header name, and that a cell lookup returns the text at a row and column.
 * It also checks that a row beyond the last one gives an empty string, and that an unknown column
 * name gives no value.
 */
#include <gtest/gtest.h>

#include "data/tsv_table.h"

namespace quillon::data {
namespace {

TEST(Reference, TablesCarryTheFilesRowsAndCells) {
  struct Case {
    const TsvTable* table;
    std::size_t rows;
    std::string_view firstColumn;
  };
  const Case cases[] = {
      {&kIntWaves, 1083, "index"},   {&kPresetPatches, 896, "bank"},
      {&kGm2Patches, 256, "index"},  {&kPresetPerformances, 64, "number"},
      {&kPresetRhythms, 23, "bank"}, {&kMfxParams, 352, "type"},
      {&kAddressMap, 90, "block"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.table->rows(), c.rows) << c.firstColumn;
    EXPECT_EQ(c.table->header(0), c.firstColumn);
  }
  const auto name = kIntWaves.column("name");
  ASSERT_TRUE(name.has_value());
  EXPECT_EQ(kIntWaves.cell(0, *name), "StGrand pA L");
  EXPECT_EQ(kIntWaves.cell(1083, *name), "");  // past the end
  EXPECT_EQ(kPresetPatches.cell(0, *kPresetPatches.column("name")), "128voicePno");
  EXPECT_FALSE(kIntWaves.column("nothing").has_value());
}

}  // namespace
}  // namespace quillon::data
