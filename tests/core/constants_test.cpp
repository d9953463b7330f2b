// Tests for the shared vector operations and for the shared waits driving real routines.
#include <gtest/gtest.h>

#include <glm/vec3.hpp>
#include <vector>

#include "core/utils/vector3_utils.h"
#include "core/utils/wait_utils.h"
#include "engine/scene/component.h"
#include "engine/scene/coroutine.h"
#include "engine/world.h"

namespace constants_test {

using Orvane::Core::Runtime::Utils::Vector3Utils;
using Orvane::Core::Runtime::Utils::WaitUtils;

// An absolute tolerance, applied to each component or distance, to absorb float rounding.
constexpr float kTolerance = 1e-5f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
  EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

TEST(Vector3UtilsTest, FastLerpWritesUnclampedPointIntoResult) {
  struct Case {
    float percent;
    glm::vec3 expected;
  };
  const glm::vec3 start{1.0f, -2.0f, 4.0f};
  const glm::vec3 end{3.0f, 2.0f, -4.0f};
  const Case cases[] = {
      {0.0f, start},
      {1.0f, end},
      {0.25f, {1.5f, -1.0f, 2.0f}},
      {1.5f, {4.0f, 4.0f, -8.0f}},
      {-0.5f, {0.0f, -4.0f, 8.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    // Starts at a value that no case expects, so a component left unwritten fails the comparison.
    glm::vec3 result{99.0f};
    Vector3Utils::FastLerp(start, end, c.percent, result);
    ExpectNear(result, c.expected);
  }
}

TEST(Vector3UtilsTest, FastLerpMayWriteOverItsOwnStartOrEnd) {
  glm::vec3 point{0.0f, 0.0f, 0.0f};
  // The result is also the start point, so a component must not be overwritten before it has been
  // read. The second half checks the same for the end point.
  Vector3Utils::FastLerp(point, {2.0f, 4.0f, 6.0f}, 0.5f, point);
  ExpectNear(point, {1.0f, 2.0f, 3.0f});

  glm::vec3 target{2.0f, 4.0f, 6.0f};
  Vector3Utils::FastLerp({0.0f, 0.0f, 0.0f}, target, 0.5f, target);
  ExpectNear(target, {1.0f, 2.0f, 3.0f});
}

TEST(Vector3UtilsTest, FastDistanceIsEuclideanAndSymmetric) {
  struct Case {
    glm::vec3 a;
    glm::vec3 b;
    float expected;
  };
  // The last case has differences of 3, 4 and 12, and 9 + 16 + 144 = 169, whose root is 13.
  // Swapping the points must not change the distance.
  const Case cases[] = {
      {{1.5f, -2.0f, 7.0f}, {1.5f, -2.0f, 7.0f}, 0.0f},
      {{0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 2.0f}, 3.0f},
      {{-1.0f, -2.0f, -2.0f}, {0.0f, 0.0f, 0.0f}, 3.0f},
      {{1.0f, 1.0f, 1.0f}, {4.0f, 5.0f, 13.0f}, 13.0f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Vector3Utils::FastDistance(c.a, c.b), c.expected, kTolerance);
    EXPECT_NEAR(Vector3Utils::FastDistance(c.b, c.a), c.expected, kTolerance);
  }
}

// Records the frame number of each late update. The routines below use the length of this list to
// tell how many late updates have already run.
class Host : public engine::Component {
 public:
  std::vector<long long> lateUpdateFrames;
  void LateUpdate() override { lateUpdateFrames.push_back(time().frameCount); }
};

// The list is taken by value, so the suspended routine owns it after the caller's temporary is
// gone. The counter is a reference and must outlive the routine. Pointers keep the shared wait
// objects themselves in use, not copies.
engine::Routine AwaitEach(std::vector<const engine::WaitForSeconds*> waits, int& resumes) {
  for (const engine::WaitForSeconds* wait : waits) {
    co_await *wait;
    ++resumes;
  }
}

// Notes how many late updates had run at each resume. The host and the output list are held by
// reference across suspensions, so both must outlive the routine.
engine::Routine AwaitFrameEnd(const Host& host, std::vector<long long>& resumedAfterLateUpdates) {
  co_await WaitUtils::WaitForFrame;
  resumedAfterLateUpdates.push_back(static_cast<long long>(host.lateUpdateFrames.size()));
  co_await WaitUtils::WaitForFrame;
  resumedAfterLateUpdates.push_back(static_cast<long long>(host.lateUpdateFrames.size()));
}

class WaitUtilsTest : public ::testing::Test {
 protected:
  // In steps below the engine's cap on one frame's game time
  void Advance(double seconds) {
    // The small threshold stops the loop when repeated subtraction leaves only a rounding
    // remainder.
    while (seconds > 1e-9) {
      const double step = seconds < 0.25 ? seconds : 0.25;
      world_.Step(static_cast<float>(step));
      seconds -= step;
    }
  }

  // Must stay declared before host_, whose initialiser creates an object in this world.
  engine::World world_;
  Host& host_ = world_.CreateGameObject("host").AddComponent<Host>();
};

TEST_F(WaitUtilsTest, EachWaitResumesAfterTheSecondsItsNameSpells) {
  struct Case {
    const char* name;
    const engine::WaitForSeconds& wait;
    double seconds;
  };
  const Case cases[] = {
      {"Wait0p001Sec", WaitUtils::Wait0p001Sec, 0.001},
      {"Wait0p015Sec", WaitUtils::Wait0p015Sec, 0.015},
      {"Wait0p25Secs", WaitUtils::Wait0p25Secs, 0.25},
      {"Wait0p66Sec", WaitUtils::Wait0p66Sec, 0.667},
      {"Wait1p3Sec", WaitUtils::Wait1p3Sec, 1.333},
      {"Wait1p533Sec", WaitUtils::Wait1p533Sec, 1.533},
      {"Wait4p65Secs", WaitUtils::Wait4p65Secs, 4.65},
      {"Wait8Secs", WaitUtils::Wait8Secs, 8.0},
      {"Text", WaitUtils::Text, 0.08},
  };
  // Each wait must still be pending this long before its time and be finished this long after. The
  // margin has to stay below the shortest wait: for 0.001 the checks fall at 0.0006 and 0.0014
  // seconds.
  constexpr double kMargin = 0.0004;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int resumes = 0;
    host_.StartCoroutine(AwaitEach({&c.wait}, resumes));
    Advance(c.seconds - kMargin);
    EXPECT_EQ(resumes, 0);
    Advance(2 * kMargin);
    EXPECT_EQ(resumes, 1);
  }
}

TEST_F(WaitUtilsTest, OneWaitServesSeveralRoutinesAndRepeatedAwaits) {
  int twice = 0;
  int once = 0;
  // The same wait object is awaited by two routines at once and twice in one of them, so one
  // await's progress must not affect another's. The second await starts at about 0.5 seconds and
  // ends near 1.0, between the checks at 0.55 and 1.05.
  host_.StartCoroutine(AwaitEach({&WaitUtils::Wait0p5Sec, &WaitUtils::Wait0p5Sec}, twice));
  host_.StartCoroutine(AwaitEach({&WaitUtils::Wait0p5Sec}, once));
  Advance(0.55);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(twice, 1);
  Advance(0.5);
  EXPECT_EQ(twice, 2);
}

TEST_F(WaitUtilsTest, WaitForFrameResumesAtTheEndOfTheCurrentFrame) {
  std::vector<long long> resumedAfterLateUpdates;
  // This frame gives the host its first late update before the routine starts, so the first resume
  // should count two.
  world_.Step(1.0f / 60);
  host_.StartCoroutine(AwaitFrameEnd(host_, resumedAfterLateUpdates));
  world_.Step(1.0f / 60);
  world_.Step(1.0f / 60);
  // Each resume comes after its own frame's late update and before the next frame's
  EXPECT_EQ(resumedAfterLateUpdates, (std::vector<long long>{2, 3}));
}

}  // namespace constants_test
