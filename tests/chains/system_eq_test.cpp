// The system EQ reaching the editor outside the system data's own receive: the block asked for
// on its own or sent by the module unasked, and a run of EQ parameters in one data set, are
// stored in the system image all the same.
#include <gtest/gtest.h>

#include "device/requests.h"
#include "device/transfer_policy.h"
#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

// Whatever operation runs (an item being received with it, say), and however the block comes:
// asked through the exchange, asked with a plain request the exchange does not wait for, or
// sent unasked.
TEST(SystemBlocks, TheEqBlockLandsInTheImageHoweverItArrives) {
  const BlockRef eq{ItemKind::kSystem, 0, BlockId::kSystemEq, 0};
  std::vector<Byte> moduleEq(17);
  for (std::size_t i = 0; i < moduleEq.size(); ++i) moduleEq[i] = static_cast<Byte>(i * 7 % 128);
  struct Case {
    TransferCode operation;  // kNone: asked without an operation of its own
    enum How { kExchange, kPlain, kUnasked } how;
    int window;  // requests asked ahead
  };
  std::vector<Case> cases;
  for (const TransferPolicy& p : transferPolicies()) {
    for (const auto how : {Case::kExchange, Case::kPlain, Case::kUnasked}) {
      for (const int window : {1, 4}) cases.push_back({p.code, how, window});
    }
  }
  for (const Case& c : cases) {
    ExchangeSettings settings;
    settings.window = c.window;
    Rig rig(LinkModel{}, settings);
    writeBlock(rig.module.memory(), eq, 0, moduleEq);
    if (c.operation != transfer::kNone) {
      rig.engine.exchange.startOperation(c.operation);
      rig.engine.exchange.ask(
          requestForBlock({ItemKind::kPatch, kTemporaryIndex, BlockId::kCommon, 0}));
    }
    if (c.how == Case::kUnasked) {
      const Message dt1 =
          frameDT1(makeSyxHeader(0x10), *blockAddress(eq), std::span<const Byte>(moduleEq));
      rig.engine.dispatcher.onModuleInput(dt1);
    } else if (c.how == Case::kPlain) {
      requestSystemEq(rig.session);
    } else {
      rig.engine.exchange.ask(systemRequest(BlockId::kSystemEq));
    }
    ASSERT_TRUE(rig.run());
    EXPECT_EQ(readBlock(rig.session.images, eq, 0, 17), moduleEq)
        << "operation " << static_cast<int>(c.operation) << ", way " << c.how << ", window "
        << c.window;
  }
}

// A data set of several EQ bytes that is not the whole block (the module's own edits, or a
// part of the block) is a run of parameter changes: every byte of it lands, not only the first.
TEST(SystemBlocks, EveryByteOfAPartialEqDataSetLands) {
  const BlockRef eq{ItemKind::kSystem, 0, BlockId::kSystemEq, 0};
  Rig rig;
  const std::vector<Byte> run{1, 3, 70, 2, 90};  // EQ 2: switch, low frequency, gain, ...
  rig.engine.dispatcher.onModuleInput(
      frameDT1(makeSyxHeader(0x10), *parameterAddress(eq, 5), std::span<const Byte>(run)));
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(readBlock(rig.session.images, eq, 5, run.size()), run);
  EXPECT_EQ(readBlock(rig.session.images, eq, 4, 1), std::vector<Byte>{0});
  EXPECT_EQ(readBlock(rig.session.images, eq, 10, 1), std::vector<Byte>{0});
  // Nothing is sent back to the module for what it sent.
  EXPECT_TRUE(rig.tap.dataSets().empty());
}

}  // namespace
}  // namespace quillon
