// Fetching the names of a memory card, item by item, into its name file.
#include <gtest/gtest.h>

#include <filesystem>

#include "banks/bank_catalogue.h"
#include "files/card_names.h"
#include "tests/support/rig.h"
#include "tests/support/temp_dir.h"

namespace quillon {
namespace {

using test::Rig;
using test::TempDir;

// The module with a memory card whose items are all named `name` (patches of `category`): it
// holds no card data, so choosing a card item gives its temporary item that name.
struct InsertedCard {
  UserNames user;
  BankCatalogue names{user, {}};
};

void insertCard(Rig& rig, InsertedCard& card, CardKind kind, const char* name, int category = 0) {
  for (int c = 0; c < 8; ++c) {
    for (int row = 0; row < kBankRows; ++row) {
      if (kind == CardKind::kPatch) card.names.setPatchName(row, bank::kCardA + c, name, category);
      if (kind == CardKind::kRhythm) card.names.setRhythmName(row, bank::kCardA + c, name);
      if (kind == CardKind::kPerformance && row < kPerfRows)
        card.names.setPerfName(row, 2 + c, name);
    }
  }
  rig.module.setFactoryNames(&card.names);
}

TEST(CardNames, PatchNamesOfACardGoToItsNameFile) {
  TempDir dir;
  Rig rig;
  InsertedCard card;
  insertCard(rig, card, CardKind::kPatch, "Card Piano", 5);
  CardNameFetch fetch(rig.session, rig.engine.exchange, dir.path().string());
  fetch.start(CardKind::kPatch, 3);
  ASSERT_TRUE(rig.run());
  EXPECT_FALSE(fetch.running());
  // Each item is selected (MSB 87, LSB 34, program p) and its first 14 bytes are read.
  const auto sent = rig.tap.sent;
  ASSERT_EQ(sent.size(), 256u);
  EXPECT_EQ(hexBytes(sent[0]), hexBytes(frameDT1(makeSyxHeader(0x10), Address{{1, 0, 0, 7}},
                                                 std::vector<Byte>{87, 34, 0})));
  EXPECT_EQ(hexBytes(sent[1]), "F0 41 10 00 10 11 1F 00 00 00 00 00 00 0E 53 F7");
  EXPECT_EQ(hexBytes(sent[254]), hexBytes(frameDT1(makeSyxHeader(0x10), Address{{1, 0, 0, 7}},
                                                   std::vector<Byte>{87, 34, 127})));
  const auto file = readWholeFile((dir.path() / "ExtCards/Card3Pch.nam").string(), 10'000);
  ASSERT_TRUE(file.bytes);
  ASSERT_EQ(file.bytes->size(), 1'664u);
  EXPECT_EQ(std::string(file.bytes->begin(), file.bytes->begin() + 12), "Card Piano  ");
  EXPECT_EQ((*file.bytes)[12], 5);
  EXPECT_EQ(rig.session.ReceiveStatus, "All Patch Card Names Received");
  // The temporary patch was only read from: the image did not change.
  EXPECT_EQ(readItem(rig.session.images, ItemKind::kPatch, 32), std::vector<Byte>(kPatchSize, 0));
}

TEST(CardNames, AModuleThatAnswersOnlyWholeBlocks) {
  TempDir dir;
  Rig rig;
  rig.module.setWholeBlocksOnly(true);
  InsertedCard card;
  insertCard(rig, card, CardKind::kPatch, "Whole Piano", 7);
  CardNameFetch fetch(rig.session, rig.engine.exchange, dir.path().string());
  fetch.start(CardKind::kPatch, 2);
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(rig.session.ReceiveStatus, "All Patch Card Names Received");
  const auto file = readWholeFile((dir.path() / "ExtCards/Card2Pch.nam").string(), 10'000);
  ASSERT_TRUE(file.bytes);
  ASSERT_EQ(file.bytes->size(), 1'664u);
  EXPECT_EQ(std::string(file.bytes->end() - 13, file.bytes->end() - 1), "Whole Piano ");
  EXPECT_EQ(file.bytes->back(), 7);
  EXPECT_TRUE(rig.engine.exchange.wholeBlocksOnly());
  EXPECT_EQ(readItem(rig.session.images, ItemKind::kPatch, 32), std::vector<Byte>(kPatchSize, 0));
}

TEST(CardNames, PerformancesAndAnEmptyRhythmSlot) {
  TempDir dir;
  {
    Rig rig;
    InsertedCard card;
    insertCard(rig, card, CardKind::kPerformance, "Card Perf");
    CardNameFetch fetch(rig.session, rig.engine.exchange, dir.path().string());
    fetch.start(CardKind::kPerformance, 1);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(std::filesystem::file_size(dir.path() / "ExtCards/Card1Prf.nam"), 768u);
    EXPECT_EQ(rig.tap.requested().size(), 64u);
  }
  {
    // An empty slot answers "<<No media>>": the fetch ends there, and the rows not fetched
    // keep what the file had.
    std::filesystem::create_directories(dir.path() / "ExtCards");
    CardNames old = emptyCardNames(CardKind::kRhythm);
    old.names[1] = "Old Kit     ";
    ASSERT_TRUE(writeFileAtomic((dir.path() / "ExtCards/Card2Rhm.nam").string(),
                                encodeCardNames(CardKind::kRhythm, old))
                    .ok);
    Rig rig;
    InsertedCard card;
    insertCard(rig, card, CardKind::kRhythm, "<<No media>>");
    CardNameFetch fetch(rig.session, rig.engine.exchange, dir.path().string());
    fetch.start(CardKind::kRhythm, 2);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.tap.requested().size(), 1u);
    const auto file = readWholeFile((dir.path() / "ExtCards/Card2Rhm.nam").string(), 10'000);
    const auto names = decodeCardNames(CardKind::kRhythm, *file.bytes);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->names[0], "<<No media>>");
    EXPECT_EQ(names->names[1], "Old Kit     ");
    EXPECT_EQ(rig.session.ReceiveStatus, "All Rhythm Card Names Received");
  }
}

// Every item of the card is read through the same address, so an answer that comes after the
// time-out (when the item was asked again and answered) must not be taken for the next item's:
// each row gets its own name.
TEST(CardNames, LateAndLostAnswersNameNoOtherRow) {
  using Fault = VirtualLink::Fault;
  struct Case {
    const char* what;
    Fault fifth;  // what happens to the first answer naming row 5
  };
  const Case cases[] = {
      {"prompt answers", Fault::kNone},
      {"one answer lost", Fault::kDrop},
      {"one answer after the time-out", Fault::kLate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Rig rig(LinkModel::din());
    InsertedCard card;
    auto rowName = [](int row) {
      std::string name = "Card " + std::to_string(1000 + row).substr(1);
      name.resize(12, ' ');
      return name;
    };
    for (int row = 0; row < kBankRows; ++row) {
      card.names.setPatchName(row, bank::kCardA + 2, rowName(row), row % 40);
    }
    rig.module.setFactoryNames(&card.names);
    bool done = false;
    rig.link.setFault([&](std::span<const Byte> answer) {
      const std::string text(answer.begin(), answer.end());
      if (done || text.find("Card 005") == std::string::npos) return Fault::kNone;
      done = true;
      return c.fifth;
    });
    CardNameFetch fetch(rig.session, rig.engine.exchange, dir.path().string());
    fetch.start(CardKind::kPatch, 3);
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(rig.session.ReceiveStatus, "All Patch Card Names Received");
    const auto file = readWholeFile((dir.path() / "ExtCards/Card3Pch.nam").string(), 10'000);
    ASSERT_TRUE(file.bytes);
    const auto names = decodeCardNames(CardKind::kPatch, *file.bytes);
    ASSERT_TRUE(names);
    for (int row = 0; row < kBankRows; ++row) {
      EXPECT_EQ(names->names[static_cast<std::size_t>(row)], rowName(row)) << "row " << row;
      EXPECT_EQ(names->categories[static_cast<std::size_t>(row)], row % 40) << "row " << row;
    }
  }
}

TEST(CardNames, NoAnswerWritesNothing) {
  TempDir dir;
  Rig rig;
  rig.link.setPowered(false);
  CardNameFetch fetch(rig.session, rig.engine.exchange, dir.path().string());
  fetch.start(CardKind::kPatch, 1);
  ASSERT_TRUE(rig.run());
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "ExtCards/Card1Pch.nam"));
  EXPECT_EQ(rig.session.TransferState, transfer::kNone);
  EXPECT_EQ(rig.views.last(StatusTarget::kStatus),
            " No answer from the module: 1F 00 00 00 (Patch Comm)");
}

}  // namespace
}  // namespace quillon
