// Dragging the handles of the large envelope graph and the group sliders.
#include <gtest/gtest.h>

#include "params/envelope_geometry.h"

namespace quillon {
namespace {

// Builds envelope points from the four times T1 to T4 and the five levels L0 to L4.
EnvelopePoints points(std::array<int, 4> t, std::array<int, 5> l) {
  EnvelopePoints p;
  p.T = t;
  p.L = l;
  return p;
}

TEST(EnvelopeHandles, SitOnTheSegmentEnds) {
  // Handle x values are the running sum of the times: 0, 10, 10 + 20 = 30 and 30 + 30 = 60. The
  // last handle is at 60 + 100 + 40 = 200. Heights are 127 - level, so 64 gives 63, 127 gives 0
  // and 0 gives 127.
  const auto h = envelopeHandles(points({10, 20, 30, 40}, {64, 127, 0, 64, 64}));
  EXPECT_EQ(h[0], (EnvelopePoint{0, 63}));
  EXPECT_EQ(h[1], (EnvelopePoint{10, 0}));
  EXPECT_EQ(h[2], (EnvelopePoint{30, 127}));
  EXPECT_EQ(h[3], (EnvelopePoint{60, 63}));
  EXPECT_EQ(h[4], (EnvelopePoint{200, 63}));
}

TEST(EnvelopeHandles, DragRules) {
  // TVF: segment 1 ends at x = 10 (T1), segment 3 at 60, the sustain at 160.
  const EnvelopePoints tvf = points({10, 20, 30, 40}, {0, 127, 100, 80, 0});
  // Each case gives the handle, the pointer position, whether level 0 and level 4 exist, and the
  // expected time and level. nullopt means the drag leaves that value unchanged.
  struct Case {
    const char* what;
    int handle, x, y;
    bool level0, level4;
    std::optional<int> time, level;
  };
  // Worked cases: handle 2 at x 50 is 40 units past x 10, so its time is 40, clamped to 0..127.
  // Handle 0 sets its level to 127 - y. The other handles use 128 - y clamped to 0..127, so handle
  // 3 at y 60 gives 68. Handle 1 measures its time from x 0, handle 3 from 30 and handle 4 from
  // the sustain at 160. Without level 0 or level 4, no level is given.
  const Case cases[] = {
      {"handle 2, 40 units right of segment 1's end", 2, 50, 28, true, true, 40, 100},
      {"handle 2 beyond 127 units", 2, 10 + 128, 28, true, true, 127, 100},
      {"handle 2 left of the end", 2, 9, 28, true, true, 0, 100},
      {"handle 2 resting on the end keeps its time", 2, 11, 28, true, true, std::nullopt, 100},
      {"handle 2 between 126 and 127 units keeps its time", 2, 10 + 126, 28, true, true,
       std::nullopt, 100},
      {"handle 0 at y 27: level 0 is 127 - y", 0, 5, 27, true, true, std::nullopt, 100},
      {"handle 0 above the area", 0, 5, -5, true, true, std::nullopt, 127},
      {"handle 0 below the area", 0, 5, 140, true, true, std::nullopt, 0},
      {"handle 0 without a level 0 (TVA)", 0, 5, 27, false, false, std::nullopt, std::nullopt},
      {"handle 1 at y 27: level 1 is 128 - y", 1, 64, 27, true, true, 64, 101},
      {"handle 1 beyond 127", 1, 128, 0, true, true, 127, 127},
      {"handle 1 left of the start", 1, -3, 130, true, true, 0, 0},
      {"handle 3 from the end of segment 2", 3, 30 + 25, 60, true, true, 25, 68},
      {"handle 4 after the sustain", 4, 160 + 126, 128, true, true, 126, 0},
      {"handle 4 at 127 units keeps its time", 4, 160 + 127, 128, true, true, std::nullopt, 0},
      {"handle 4 without a level 4 (TVA)", 4, 170, 28, true, false, 10, std::nullopt},
  };
  // dragEnvelopeHandle reports only the time and level the drag changes.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const HandleMove m = dragEnvelopeHandle(tvf, c.handle, c.x, c.y, c.level0, c.level4);
    EXPECT_EQ(m.time, c.time);
    EXPECT_EQ(m.level, c.level);
  }
}

TEST(EnvelopeHandles, GroupSliderShiftsEveryValueAndStopsAtTheEnds) {
  // Pressed at 60, moved to 70: each time gains 10, none passes 127.
  EXPECT_EQ(groupShifted(20, 60, 70), 30);
  // 120 + 10 = 130 stops at 127.
  EXPECT_EQ(groupShifted(120, 60, 70), 127);
  // Moving down 10 takes 5 to -5, which stops at 0.
  EXPECT_EQ(groupShifted(5, 60, 50), 0);
}

}  // namespace
}  // namespace quillon
