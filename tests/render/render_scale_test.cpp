// The 3D view's scale follows the frame times: down a step when frames run long for a while, up a
// step when they have run well inside the budget for longer, and never for a lone hitch.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "render/RenderScale.h"

namespace kf {
namespace {

struct FrameRun {
  int frames;
  double ms;
};

float ScaleAfter(RenderScale& scale, const std::vector<FrameRun>& runs) {
  for (const FrameRun& run : runs)
    for (int i = 0; i < run.frames; ++i) scale.AddFrame(run.ms);
  return scale.scale();
}

// Five steps, so that stepping one at a time shows.
RenderScaleTuning FineSteps() {
  RenderScaleTuning tuning;
  tuning.steps = {1.0f, 0.85f, 0.7f, 0.6f, 0.5f};
  return tuning;
}

TEST(RenderScaleTest, FollowsSustainedFrameTimesWithHysteresis) {
  std::vector<FrameRun> hitches;  // a 40 ms frame in every ten, the rest well inside the budget
  for (int i = 0; i < 100; ++i) hitches.insert(hitches.end(), {{9, 8.0}, {1, 40.0}});
  struct Case {
    const char* what;
    std::vector<FrameRun> runs;
    float expected;
  } cases[] = {
      {"lone hitches change nothing", hitches, 1.0f},
      {"half a second of long frames steps down once", {{30, 25.0}}, 0.85f},
      {"a second of long frames steps down twice", {{60, 25.0}}, 0.7f},
      {"half the frames long are enough: the median frame is", {{15, 8.0}, {15, 25.0}}, 0.85f},
      {"fewer are not", {{16, 8.0}, {14, 25.0}, {16, 8.0}, {14, 25.0}}, 1.0f},
      {"never below the last step", {{1000, 60.0}}, 0.5f},
      {"never above full size", {{1000, 1.0}}, 1.0f},
      {"two seconds of quick frames step back up", {{30, 25.0}, {120, 5.0}}, 1.0f},
      {"a step up undone at once waits twice as long", {{30, 25.0}, {120, 5.0}, {30, 25.0}, {200, 5.0}}, 0.85f},
      {"and then steps up", {{30, 25.0}, {120, 5.0}, {30, 25.0}, {240, 5.0}}, 1.0f},
      {"a step up that held for a while does not", {{30, 25.0}, {120, 5.0}, {200, 12.0}, {15, 25.0}, {120, 5.0}}, 1.0f},
      {"frames inside the budget but not quick hold the step", {{30, 25.0}, {1000, 12.0}}, 0.85f},
      {"one step back up at a time", {{60, 25.0}, {120, 5.0}}, 0.85f},
  };
  for (const Case& c : cases) {
    RenderScale scale(FineSteps());
    EXPECT_FLOAT_EQ(ScaleAfter(scale, c.runs), c.expected) << c.what;
  }
}

TEST(RenderScaleTest, AFixedScaleHoldsUntilHandedBack) {
  RenderScale scale(FineSteps());
  scale.SetFixed(0.6f);
  EXPECT_FLOAT_EQ(ScaleAfter(scale, {{1000, 60.0}}), 0.6f);
  EXPECT_FLOAT_EQ(ScaleAfter(scale, {{1000, 1.0}}), 0.6f);
  scale.SetFixed(0.0f);
  EXPECT_FLOAT_EQ(scale.scale(), 1.0f) << "the frames seen while fixed count for nothing";
  EXPECT_FLOAT_EQ(ScaleAfter(scale, {{30, 25.0}}), 0.85f);
  scale.SetFixed(7.0f);
  EXPECT_FLOAT_EQ(scale.scale(), 1.0f);
}

}  // namespace
}  // namespace kf
