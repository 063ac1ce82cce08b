#include <gtest/gtest.h>

#include "midi/paced_output.h"
#include "tests/support/recording.h"

namespace quillon {
namespace {

TEST(PacedOutput, BurstsKeepTheirGapAndNothingChangesOrder) {
  ManualScheduler clock;
  test::RecordingPort port;
  PacedOutput paced(clock, port);  // 20 ms after each message has crossed a 31,250-baud cable
  std::vector<Micros> at;
  const Message big(100, 0xF0), edit(13, 0xF0);
  paced.send(edit);  // nothing queued: at once
  EXPECT_EQ(port.sent.size(), 1u);
  paced.send(big, Pace::kBurst);
  paced.send(big, Pace::kBurst);
  paced.send(edit);  // waits behind the burst, then goes without a gap of its own
  EXPECT_EQ(port.sent.size(), 1u);
  EXPECT_EQ(paced.pending(), 3u);
  while (clock.runNext()) {
  }
  ASSERT_EQ(port.sent.size(), 4u);
  EXPECT_EQ(port.sent[3].size(), 13u);
  // 13 bytes take 4.16 ms, 100 bytes 32 ms; each burst message waits for the cable and 20 ms.
  EXPECT_EQ(clock.now(), Micros{4'160 + 20'000 + 32'000 + 20'000});
}

}  // namespace
}  // namespace quillon
