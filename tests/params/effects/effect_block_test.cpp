/*
 * Checks the effect block codec and addressing. Values travel as four bytes that hold the nibbles
 * of value + 32768. A received byte run splits into type, common and parameter fields for the
 * multi-effect, chorus and reverb blocks. An edit's address follows from its mode, block and
 * source. Splits start at a block offset, and a run that begins off a field boundary or stops
 * short of a whole parameter yields nothing for that part.
 */
#include <gtest/gtest.h>

#include "device/address.h"
#include "params/chorus_reverb_slots.h"
#include "params/effect_block.h"

namespace quillon {
namespace {

TEST(EffectBlock, ValuesTravelAsFourNibblesOfValuePlus32768) {
  using Four = std::array<Byte, 4>;
  // 15 + 32768 = 0x800F, so the bytes are the nibbles 8, 0, 0, F; likewise 3022 gives 0x8BCE and
  // 1015 gives 0x83F7.
  EXPECT_EQ(encodeEffectValue(15), (Four{0x08, 0x00, 0x00, 0x0F}));
  EXPECT_EQ(encodeEffectValue(3022), (Four{0x08, 0x0B, 0x0C, 0x0E}));
  EXPECT_EQ(encodeEffectValue(1015), (Four{0x08, 0x03, 0x0F, 0x07}));
  EXPECT_EQ(encodeEffectValue(0), (Four{0x08, 0x00, 0x00, 0x00}));
  EXPECT_EQ(encodeEffectValue(32767), (Four{0x0F, 0x0F, 0x0F, 0x0F}));
  // Every value up to 4095 fits the three low nibbles and survives the round trip, and every byte
  // stays at most 127.
  for (int v = 0; v <= 4095; ++v) {
    const Four four = encodeEffectValue(v);
    ASSERT_EQ(decodeEffectValue(four), v);
    for (Byte b : four) ASSERT_LE(b, 127);
  }
  // The first byte is not read back.
  EXPECT_EQ(decodeEffectValue(Four{0x00, 0x00, 0x07, 0x0F}), 127);
}

TEST(EffectBlock, ReceivedParameterRunsSplitIntoParameters) {
  // At offset 21 this run is multi-effect parameter 1: there are 17 common bytes before parameter
  // 0 and four bytes per parameter, so 17 + 4 = 21, and 0x07F decodes to 127.
  const std::vector<Byte> p1 = {0x08, 0x00, 0x07, 0x0F};
  const auto fields = splitMfxData(21, p1);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0].kind, EffectField::Kind::kParameter);
  EXPECT_EQ(fields[0].param, 1);
  EXPECT_EQ(fields[0].value, 127);
  EXPECT_EQ(fields[0].offset, 21u);

  EXPECT_TRUE(splitMfxData(22, p1).empty());              // not the start of a parameter
  EXPECT_TRUE(splitMfxData(145, p1).empty());             // past the last parameter
  EXPECT_TRUE(splitMfxData(21, {p1.data(), 3}).empty());  // a parameter short of its bytes
  // Parameter 31 starts at 17 + 31 × 4 = 141 and ends at 145, the offset refused above.
  const auto last = splitMfxData(mfxParamOffset(31), p1);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(last[0].param, 31);
  // A run longer than the block's parameters stops at p31.
  EXPECT_EQ(splitMfxData(mfxParamOffset(30), std::vector<Byte>(12, 8)).size(), 2u);
  // The trailing 5 is not split out as a field for offset 3.
  const std::vector<Byte> level = {100, 5};
  const auto one = splitMfxData(2, level);  // a send level: its byte only
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].offset, 2u);
  EXPECT_EQ(one[0].value, 100);
}

TEST(EffectBlock, WholeBlocksWalkTypeFirst) {
  // For each block: its splitter, its full size, the count of common fields before parameter 0 and
  // the count of parameters a whole-block split returns.
  struct Case {
    std::vector<EffectField> (*split)(std::size_t, std::span<const Byte>);
    std::size_t size, commons;
    int params;
  };
  const Case cases[] = {
      {splitMfxData, kMfxBlockSize, 17, 32},
      {splitChorusData, kChorusBlockSize, 4, 8},   // parameters 8-11 are not shown
      {splitReverbData, kReverbBlockSize, 3, 13},  // nor reverb parameters 13-19
  };
  for (const Case& c : cases) {
    std::vector<Byte> block(c.size, 0);
    // Byte 0 is the type, so it comes out first as a kType field with value 2.
    block[0] = 2;
    const auto fields = c.split(0, block);
    ASSERT_EQ(fields.size(), c.commons + static_cast<std::size_t>(c.params));
    EXPECT_EQ(fields[0].kind, EffectField::Kind::kType);
    EXPECT_EQ(fields[0].value, 2);
    EXPECT_EQ(fields[c.commons].kind, EffectField::Kind::kParameter);
    EXPECT_EQ(fields[c.commons].offset, c.commons);
    EXPECT_EQ(fields.back().param, c.params - 1);
    // A block shorter than expected applies what is there.
    EXPECT_EQ(c.split(0, std::span<const Byte>(block).first(c.commons + 5)).size(), c.commons + 1);
  }
  // From offset 4, 48 bytes are twelve chorus parameters, including the 8 to 11 that the
  // whole-block split leaves out.
  EXPECT_EQ(splitChorusData(4, std::vector<Byte>(48, 8)).size(), 12u);
  EXPECT_TRUE(splitChorusData(8, std::vector<Byte>(4, 8)).empty());
  // From offset 3, 80 bytes are the twenty reverb parameters 0 to 19; a single byte at offset 1 is
  // one common field.
  EXPECT_EQ(splitReverbData(3, std::vector<Byte>(80, 8)).size(), 20u);
  EXPECT_EQ(splitReverbData(1, std::vector<Byte>{64}).size(), 1u);
}

// The block an edit goes to, and the address its bytes are sent to.
TEST(EffectBlock, EditsGoToTheBlockOfTheModeAndSource) {
  // The expected address is the hex of the bytes that parameterAddress builds from the block
  // reference and the offset.
  struct Case {
    Mode mode;
    BlockId block;
    int source;
    PartSound part;
    std::size_t offset;
    std::string_view address;
  };
  // The two performance chorus cases differ only in the part sound and expect the same address;
  // the last case's offset is 141 = 128 + 13, so its expected address ends in 0D.
  const Case cases[] = {
      {Mode::kPatch, BlockId::kChorus, 0, PartSound::kNone, chorusParamOffset(0), "1F 00 04 04"},
      {Mode::kRhythm, BlockId::kReverb, 3, PartSound::kPatch, 0, "1F 10 06 00"},
      {Mode::kPerformance, BlockId::kMfx, 0, PartSound::kNone, 0, "10 00 02 00"},
      {Mode::kPerformance, BlockId::kMfx, 3, PartSound::kRhythm, mfxParamOffset(0), "11 50 02 11"},
      {Mode::kPerformance, BlockId::kChorus, 5, PartSound::kPatch, 1, "12 00 04 01"},
      {Mode::kPerformance, BlockId::kChorus, 5, PartSound::kNone, 1, "12 00 04 01"},
      {Mode::kPatch, BlockId::kMfx, 0, PartSound::kNone, mfxParamOffset(31), "1F 00 03 0D"},
  };
  for (const Case& c : cases) {
    const auto ref = effectBlockBeingEdited(c.mode, c.block, c.source, c.part);
    ASSERT_TRUE(ref.has_value());
    const auto address = parameterAddress(*ref, c.offset);
    ASSERT_TRUE(address.has_value());
    EXPECT_EQ(toHex(*address), c.address);
  }
  // A source of 33 or -1 yields no block to edit.
  EXPECT_FALSE(effectBlockBeingEdited(Mode::kPerformance, BlockId::kMfx, 33, PartSound::kPatch));
  EXPECT_FALSE(effectBlockBeingEdited(Mode::kPerformance, BlockId::kMfx, -1, PartSound::kPatch));
}

TEST(EffectBlock, DelayLeftOfTheChorusDelayGoesToItsParameter) {
  // Slot 1 of the delay type holds parameter 0, the same parameter that the first case of the
  // previous test addresses.
  const EffectSlot* left = chorusSlot(2, 1);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->label, "Delay LEFT");
  const auto address = parameterAddress({ItemKind::kPatch, kTemporaryIndex, BlockId::kChorus, 0},
                                        chorusParamOffset(left->param));
  EXPECT_EQ(toHex(*address), "1F 00 04 04");  // with 08 03 0F 07 for 1015 (above)
}

}  // namespace
}  // namespace quillon
