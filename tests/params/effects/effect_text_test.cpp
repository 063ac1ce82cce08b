/*
 * Checks the text shown for effect values: decimalText for hundredths, the chorus and reverb rows
 * by type and slot, and the multi-effect display rules that parseRule reads from a short text
 * naming a rule and its arguments. A parsed rule gives ruleText for a value and adjust for the
 * stored value. A value outside a rule's range gives an empty text, and a malformed rule is
 * refused with a non-empty reason.
 */
#include <gtest/gtest.h>

#include "params/chorus_reverb_slots.h"
#include "params/effect_text.h"

namespace quillon {
namespace {

// Parses a rule that must be valid, reports parseRule's reason if it is not, and falls back to a
// default EffectDisplay so that the calling case still runs.
EffectDisplay rule(std::string_view text) {
  std::string why;
  const auto r = parseRule(text, &why);
  EXPECT_TRUE(r.has_value()) << text << ": " << why;
  return r.value_or(EffectDisplay{});
}

TEST(EffectText, DecimalsAreAsLongAsNeeded) {
  // Trailing zeros and a bare decimal point are dropped, so 490 hundredths is 4.9 and 500 is 5; a
  // value below one keeps its sign, as in -0.05.
  const std::pair<int, std::string_view> cases[] = {{5, "0.05"},  {490, "4.9"}, {495, "4.95"},
                                                    {500, "5"},   {0, "0"},     {-1500, "-15"},
                                                    {-5, "-0.05"}};
  for (const auto& [hundredths, text] : cases) EXPECT_EQ(decimalText(hundredths), text);
}

// The chorus and reverb rows as the windows show them, by type and slot.
TEST(EffectText, ChorusAndReverbRows) {
  struct Case {
    bool chorus;
    int type, slot, value;
    std::string_view text;
  };
  // The chorus rate row steps by 0.05 Hz up to 99 (98 is 0.05 × 99 = 4.95), then by 0.1 Hz through
  // 119 (7 Hz), then by 0.5 Hz, so 125 is 7 + 6 × 0.5 = 10. The delay row steps by 0.1 mS to 49,
  // then by 0.5 mS, so 55 is 5 + 5 × 0.5 = 7.5.
  const Case cases[] = {
      {true, 1, 0, 0, "0.05 Hz"},
      {true, 1, 0, 98, "4.95 Hz"},
      {true, 1, 0, 99, "5 Hz"},
      {true, 1, 0, 118, "6.9 Hz"},
      {true, 1, 0, 119, "7 Hz"},
      {true, 1, 0, 125, "10 Hz"},
      {true, 1, 2, 49, "4.9 mS"},
      {true, 1, 2, 55, "7.5 mS"},
      {true, 1, 2, 60, "10 mS"},
      {true, 1, 2, 125, "100 mS"},
      {true, 1, 4, 90, "180\xC2\xBA"},
      {true, 1, 5, 2, "HPF"},
      {true, 1, 6, 16, "8000 Hz"},
      {true, 2, 0, 1000, "1000 mS"},
      {true, 2, 1, 1001, "n1"},
      {true, 2, 2, 1022, "n22"},
      {true, 2, 3, 0, "-98 %"},
      {true, 2, 3, 49, "0 %"},
      {true, 2, 7, 17, "BYPASS"},
      {true, 2, 7, 0, "200 Hz"},
      {true, 0, 0, 5, ""},
      {true, 1, 7, 5, ""},  // "CHORUS" has no row in slot 7
      {false, 1, 0, 7, "PAN-DELAY"},
      {false, 1, 2, 17, "BYPASS"},
      {false, 2, 2, 0, "1"},
      {false, 3, 3, 20, "BYPASS"},
      {false, 3, 3, 19, "12500 Hz"},
      {false, 4, 6, 0, "50 Hz"},
      {false, 2, 7, 36, "0dB"},
      {false, 2, 9, 0, "-36dB"},
      {false, 2, 8, 5, "12500 Hz"},
      {false, 4, 0, 127, "104 mS"},
      {false, 0, 1, 5, ""},
  };
  // Either function returns an empty string where the type or slot has no row, as the type 0 and
  // slot 7 cases expect.
  for (const Case& c : cases) {
    const std::string text = c.chorus ? chorusSlotText(c.type, c.slot, c.value)
                                      : reverbSlotText(c.type, c.slot, c.value);
    EXPECT_EQ(text, c.text) << (c.chorus ? "chorus " : "reverb ") << c.type << "/" << c.slot
                            << " = " << c.value;
  }
}

// The multi-effect rules, at the ends of each piece of their tables.
TEST(EffectText, MfxRules) {
  struct Case {
    std::string_view rule;
    int value;
    std::string_view text;
  };
  // gain maps 0 to 30 onto -15 to 15 dB; percent is (value - 49) × 2; balance shows a dry share of
  // 100 minus the value; pan centres at 64. The trailing space in "32nd Tr " is part of the
  // expected text.
  const Case cases[] = {
      {"number", 127, "127"},
      {"gain", 15, "0 dB"},
      {"gain", 0, "-15 dB"},
      {"gain", 31, ""},
      {"percent", 0, "-98%"},
      {"percent", 98, "98%"},
      {"balance", 30, "D70-30W"},
      {"balance", 100, "D0-100W"},
      {"balance A B", 0, "A100-0B"},
      {"pan", 0, "L64"},
      {"pan", 64, "CNT"},
      {"pan", 127, "R63"},
      {"rate", 0, "0.05 Hz"},
      {"rate", 125, "10 Hz"},
      {"synced-rate", 20, "1 Hz"},
      {"synced-rate", 200, "10 Hz"},
      {"synced-rate", 201, "64th Tr"},
      {"synced-rate", 203, "32nd Tr "},
      {"synced-rate", 222, "Dbl N"},
      {"synced-rate", 223, ""},
      {"synced-rate 0.1", 15, "1.5 Hz"},
      {"step-rate", 0, "0.1 Hz"},
      {"step-rate", 78, "7.9 Hz"},
      {"step-rate", 79, "8 Hz"},
      {"step-rate", 108, "13.8 Hz"},
      {"step-rate", 109, "14 Hz"},
      {"step-rate", 115, "20 Hz"},
      {"step-rate", 116, "64th Tr"},
      {"step-rate", 125, "8th"},
      {"pre-delay", 55, "7.5 mS"},
      {"pre-delay", 127, "104 mS"},
      {"delay", 49, "4.9 mS"},
      {"delay", 89, "39 mS"},
      {"delay", 90, "40 mS"},
      {"delay", 115, "290 mS"},
      {"delay", 126, "500 mS"},
      {"long-delay 3000", 3000, "3000 mS"},
      {"long-delay 3000", 3001, "64th Tr"},
      {"long-delay 3000", 3022, "Dbl N"},
      {"long-delay 900", 923, ""},
      {"eq-freq", 16, "8000 Hz"},
      {"eq-freq", 17, ""},
      {"damping", 17, "BYPASS"},
      {"q", 0, "0.5"},
      {"q", 4, "8"},
      {"degrees", 45, "90\xC2\xB0"},
      {"semitones", 0, "-24 semi"},
      {"semitones", 36, "12 semi"},
      {"cents", 0, "-100 cent"},
      {"words NORMAL|CROSS", 1, "CROSS"},
      {"words NORMAL|CROSS", 2, ""},
      {"linear 200 200 Hz", 1, "400 Hz"},
      {"linear 5 5 mS", 99, "500 mS"},
      {"linear 1 0%", 50, "50%"},
      {"linear 1 -36dB", 36, "0dB"},
      {"steps 200/5*70 550/10*46 mS", 0, "200 mS"},
      {"steps 200/5*70 550/10*46 mS", 69, "545 mS"},
      {"steps 200/5*70 550/10*46 mS", 70, "550 mS"},
      {"steps 200/5*70 550/10*46 mS", 115, "1000 mS"},
      {"steps 200/5*70 550/10*46 mS", 116, ""},
      {"steps 0/0.1*50 5/0.5*10", 55, "7.5"},
      {"number", -1, ""},
  };
  // synced-rate counts 0.05 Hz up to 200 and then names 22 note values up to 222. long-delay N
  // does the same after N mS, so with 900 the names end at 922 and 923 is empty. linear takes the
  // step and then the start, with the unit glued on or spaced, as in 5 + 5 × 99 = 500 mS. steps
  // pieces read start/step*count, so 69 is 200 + 5 × 69 = 545, and 70 + 46 values end at 115.
  for (const Case& c : cases)
    EXPECT_EQ(ruleText(rule(c.rule), c.value), c.text) << c.rule << " " << c.value;
}

TEST(EffectText, ZeroIsOneChangesTheValueItself) {
  // The option follows the rule's own argument and changes only how adjust treats zero.
  const EffectDisplay r = rule("synced-rate 0.05 zero-is-one");
  EXPECT_EQ(r.adjust(0), 1);
  EXPECT_EQ(r.adjust(7), 7);
  EXPECT_EQ(rule("synced-rate").adjust(0), 0);
}

TEST(EffectText, MalformedRulesAreRefusedWithAReason) {
  // Each text must fail and leave a reason; the cases range from an empty text and an unknown name
  // to missing, extra, non-numeric or oversized arguments and a zero piece count.
  const std::string_view bad[] = {
      "",
      "speed",
      "gain 3",
      "synced-rate 0.2",
      "long-delay",
      "long-delay -5",
      "long-delay 32760",
      "words",
      "linear 5",
      "linear x 5",
      "linear 1000000 0",
      "steps",
      "steps 1/2",
      "steps 0/1*0 mS",
      "balance A",
      "steps 0/1.234*5",
      "steps 99999/99999*32768",
  };
  for (std::string_view text : bad) {
    std::string why;
    EXPECT_FALSE(parseRule(text, &why).has_value()) << text;
    EXPECT_FALSE(why.empty()) << text;
  }
}

}  // namespace
}  // namespace quillon
