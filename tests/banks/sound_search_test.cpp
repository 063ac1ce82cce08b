#include "banks/sound_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "banks/bank_catalogue.h"

namespace quillon {
namespace {

// A library item of the kind with a name and, at byte 12, a patch's category code.
LibraryItem libraryItem(LibraryKind kind, const std::string& name, int category) {
  const LibraryKindDef& def = libraryKindDef(kind);
  LibraryItem bytes(def.LibItemSize, 0);
  const std::string padded = (name + std::string(def.LibRenSize, ' ')).substr(0, def.LibRenSize);
  std::copy(padded.begin(), padded.end(), bytes.begin());
  bytes[12] = static_cast<Byte>(category);
  return bytes;
}

// The find field of a librarian window: a query's words must all be in an item's name or, for
// a patch, its category's name, in any order and any case; a query without words shows all.
TEST(SoundSearch, LibraryItemsMatchByNameAndPatchCategory) {
  const int strings = categoryCode("Strings");
  const int piano = categoryCode("Acoustic Piano");
  ASSERT_GT(strings, 0);
  const std::vector<LibraryItem> patches{
      libraryItem(LibraryKind::kPatch, "Warm Pad", 0),
      libraryItem(LibraryKind::kPatch, "Violins", strings),
      libraryItem(LibraryKind::kPatch, "Pad Strings", 0),
      libraryItem(LibraryKind::kPatch, "Bright", piano),
  };
  struct Case {
    const char* query;
    std::vector<std::size_t> rows;
  };
  const Case cases[] = {
      {"pad", {0, 2}},       {"strings", {1, 2}},  // by category, and by name
      {"STR pad", {2}},                            // every word, any order and case
      {"piano", {3}},        {"  pad  warm ", {0}}, {"", {0, 1, 2, 3}},
      {"   ", {0, 1, 2, 3}}, {"zither", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(matchingItems(LibraryKind::kPatch, patches, c.query), c.rows);
  }
  // An effect's byte 12 is part of its name, never a category.
  const std::vector<LibraryItem> chorus{libraryItem(LibraryKind::kChorus, "CHORUS1", strings)};
  EXPECT_TRUE(matchingItems(LibraryKind::kChorus, chorus, "strings").empty());
  EXPECT_EQ(matchingItems(LibraryKind::kChorus, chorus, "chorus"), std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace quillon
