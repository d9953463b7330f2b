// Tests for easing curves and for TweenManager driving tweens: timing, loops, kills, callbacks.
#include "engine/anim/tween.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/anim/tween_manager.h"
#include "engine/base/log.h"
#include "engine/scene/object.h"

namespace engine {
namespace {

constexpr float kTweenTolerance = 1e-5f;

// Something for tweens to be bound to. It marks itself destroyed as it dies, and the dead-target
// tests rely on a tween noticing that.
class Target final : public Object {
 public:
  ~Target() override { MarkDestroyed(); }
};

// Listed by hand: an ease missing here is not covered by the endpoint test.
constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,     Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
    Ease::OutQuad,     Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,  Ease::InOutCubic,
    Ease::InBack,      Ease::OutBack,    Ease::InOutBack, Ease::OutBounce, Ease::InBounce,
    Ease::InOutBounce, Ease::OutElastic,
};

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(Evaluate(ease, 0), 0, kTweenTolerance);
    EXPECT_NEAR(Evaluate(ease, 1), 1, kTweenTolerance);
  }
}

TEST(EaseTest, KnownValuesInsideTheCurve) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // The in-out curves are checked in both halves where these differ: InOutQuad gives 2 * 0.25 *
  // 0.25 = 0.125 at 0.25 and 1 - 0.125 = 0.875 at 0.75. Back and elastic curves leave the range 0
  // to 1 on the way, so Evaluate must not clamp its result.
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::InSine, 0.5f, 0.2928932f},
      {Ease::OutSine, 0.5f, 0.7071068f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},
      {Ease::InOutBack, 0.75f, 1.0996818f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::OutElastic, 0.1f, 1.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.ease) << " at " << c.t);
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, kTweenTolerance);
  }
}

TEST(EaseTest, OutCurvesMirrorTheirInCurves) {
  const std::pair<Ease, Ease> pairs[] = {{Ease::InSine, Ease::OutSine},
                                         {Ease::InQuad, Ease::OutQuad},
                                         {Ease::InCubic, Ease::OutCubic},
                                         {Ease::InBack, Ease::OutBack},
                                         {Ease::InBounce, Ease::OutBounce}};
  for (auto [in, out] : pairs) {
    for (float t : {0.1f, 0.3f, 0.6f, 0.85f}) {
      SCOPED_TRACE(testing::Message() << static_cast<int>(out) << " at " << t);
      // An out curve is its in curve turned by half a circle: OutQuad at 0.3 is 1 - 0.7 * 0.7 =
      // 0.51, and InQuad at 0.7 is 0.49.
      EXPECT_NEAR(Evaluate(out, t), 1 - Evaluate(in, 1 - t), kTweenTolerance);
    }
  }
}

class TweenTest : public ::testing::Test {
 protected:
  // Tweens `value` from whatever it holds when the tween starts. The manager owns the tween; the
  // reference is for chaining settings and for killing it later.
  Tween& ToValue(float end, float duration) {
    return manager.To([this] { return value; }, [this](float v) { value = v; }, end, duration);
  }
  // Moves scaled and unscaled time alike; tests that need them apart call Update themselves.
  void Step(float seconds) { manager.Update(seconds, seconds); }

  TweenManager manager;
  float value = 0;
  int completions = 0;
  LogCapture log;
};

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  ToValue(10, 2);
  Step(1);
  // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75 of the way to 10; a linear ease would give 5.
  EXPECT_FLOAT_EQ(value, 7.5f);
}

TEST_F(TweenTest, LinearValueTweenPassesTheMidpointAndLandsOnTheEnd) {
  value = 2;
  float elapsedAtEnd = 0;
  Tween& tween = ToValue(12, 2).SetEase(Ease::Linear);
  tween.OnComplete([&] {
    ++completions;
    // Read inside the callback, so that the test does not touch the tween after it has completed.
    elapsedAtEnd = tween.Elapsed();
  });
  EXPECT_EQ(manager.ActiveCount(), 1);
  Step(1);
  EXPECT_FLOAT_EQ(value, 7);
  EXPECT_FLOAT_EQ(tween.Elapsed(), 1);
  EXPECT_EQ(completions, 0);
  // Overshoots the end by half a second: the value must land on 12 exactly, and the elapsed time
  // must stop at the duration.
  Step(1.5f);
  EXPECT_EQ(value, 12);
  EXPECT_FLOAT_EQ(elapsedAtEnd, 2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, Vec3TweenMovesEveryComponent) {
  glm::vec3 position{0, 2, -4};
  // The three components rise, stay and rise from below zero; a quarter of the way they are 1, 2
  // and -3.
  manager.To([&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3{4, 2, 0}, 1)
      .SetEase(Ease::Linear);
  Step(0.25f);
  EXPECT_FLOAT_EQ(position.x, 1);
  EXPECT_FLOAT_EQ(position.y, 2);
  EXPECT_FLOAT_EQ(position.z, -3);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  ToValue(10, 2).SetEase(Ease::Linear).SetDelay(1);
  Step(0.5f);
  EXPECT_EQ(value, 0);
  value = 4;
  // Half a second uses up the delay and the remaining second drives the tween, so it is half way
  // from 4 to 10. A start read at creation would give 5 instead of 7.
  Step(1.5f);
  EXPECT_FLOAT_EQ(value, 7);
}

TEST_F(TweenTest, ZeroDurationCompletesOnItsFirstUpdate) {
  ToValue(10, 0).OnComplete([this] { ++completions; });
  // Even a step of no time completes it, so progress cannot be found by dividing by the duration.
  Step(0);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, DelayedCallUsesScaledTimeUnlessToldOtherwise) {
  int scaledCalls = 0;
  int unscaledCalls = 0;
  manager.DelayedCall(2, [&] { ++scaledCalls; });
  manager.DelayedCall(2, [&] { ++unscaledCalls; }).SetUpdate(true);

  // The first argument is scaled time, the second unscaled: the clocks now stand at 1.5 and 0.5.
  manager.Update(1.5f, 0.5f);
  EXPECT_EQ(scaledCalls, 0);
  EXPECT_EQ(unscaledCalls, 0);
  manager.Update(0.5f, 0.5f);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(unscaledCalls, 0);
  // As in a paused game, scaled time stands still while unscaled time reaches 2.
  manager.Update(0, 1);
  EXPECT_EQ(scaledCalls, 1);
  EXPECT_EQ(unscaledCalls, 1);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, DelayedCallKeepsItsCallbackBesideOnComplete) {
  int calls = 0;
  // The delayed function has a place of its own, so setting OnComplete adds a callback and does
  // not replace it.
  manager.DelayedCall(1, [&] { ++calls; }).OnComplete([this] { ++completions; });
  Step(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CallbacksRunOnUpdateEveryStepAndOnCompleteOnce) {
  int updates = 0;
  ToValue(1, 1).OnUpdate([&] { ++updates; }).OnComplete([this] { ++completions; });
  for (int i = 0; i < 4; ++i) Step(0.5f);
  // The second half-second step both updates and completes the tween; the two steps after it find
  // nothing to run.
  EXPECT_EQ(updates, 2);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, LoopTypesShapeEachLoop) {
  struct Case {
    LoopType type;
    float inSecondLoop;
    float atEnd;
  };
  // At 1.25 s the second loop is a quarter done: Restart is at 2.5 again, Yoyo is on its way back
  // at 10 - 2.5, and Incremental counts on from 10 to 12.5. The last column is where the second
  // loop ends.
  const Case cases[] = {
      {LoopType::Restart, 2.5f, 10},
      {LoopType::Yoyo, 7.5f, 0},
      {LoopType::Incremental, 12.5f, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A fresh manager for each case, so that no tween from the case before takes part.
    TweenManager loops;
    float x = 0;
    int done = 0;
    loops.To([&] { return x; }, [&](float v) { x = v; }, 10, 1)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnComplete([&] { ++done; });
    loops.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x, 2.5f);
    loops.Update(1, 1);
    EXPECT_FLOAT_EQ(x, c.inSecondLoop);
    EXPECT_EQ(done, 0);
    loops.Update(1, 1);
    EXPECT_FLOAT_EQ(x, c.atEnd);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
  Tween& tween =
      ToValue(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([this] {
        ++completions;
      });
  // One step crosses 41 loop ends. Loop 41, counted from 0, is odd and so runs backwards: a
  // quarter into it the value is 10 - 2.5. The wider tolerance allows for rounding over that long
  // a time.
  Step(41.25f);
  EXPECT_NEAR(value, 7.5f, 1e-3f);
  EXPECT_TRUE(tween.IsActive());
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  Target target;
  Target other;
  float otherValue = 0;
  ToValue(10, 2).SetTarget(&target).OnComplete([this] { ++completions; });
  manager.DelayedCall(3, [this] { ++completions; }).SetTarget(&target);
  manager.To([&] { return otherValue; }, [&](float v) { otherValue = v; }, 10, 2)
      .SetEase(Ease::Linear)
      .SetTarget(&other);
  Step(1);
  const float valueBeforeKill = value;

  // The result is the number of tweens killed: the value tween and the delayed call, but not the
  // one bound to `other`.
  EXPECT_EQ(manager.Kill(&target), 2);
  Step(0.5f);
  EXPECT_EQ(value, valueBeforeKill);
  EXPECT_EQ(completions, 0);
  EXPECT_FLOAT_EQ(otherValue, 7.5f);
  EXPECT_EQ(manager.ActiveCount(), 1);
  // Killed tweens no longer count, so killing again finds none.
  EXPECT_EQ(manager.Kill(&target), 0);
}

TEST_F(TweenTest, KillByTargetWithCompleteJumpsToTheEnd) {
  Target target;
  ToValue(10, 2).SetTarget(&target).OnComplete([this] { ++completions; });
  Step(0.5f);
  // Completing happens inside Kill: the end value and the callback are there before the next
  // update.
  EXPECT_EQ(manager.Kill(&target, true), 1);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  Step(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, CompletingATweenStillInItsDelayReadsItsStartFirst) {
  value = 4;
  Tween& tween = ToValue(10, 1).SetDelay(5).SetLoops(2, LoopType::Incremental);
  tween.Kill(true);
  // The start, 4, is read at the kill. Each incremental loop then adds 10 - 4 = 6, so two loops
  // end at 4 + 12 = 16.
  EXPECT_EQ(value, 16);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TweenWithDeadTargetIsKilledSilently) {
  auto target = std::make_unique<Target>();
  int updates = 0;
  ToValue(10, 2).SetTarget(target.get()).OnUpdate([&] { ++updates; }).OnComplete([this] {
    ++completions;
  });
  Step(0.5f);
  const float valueAtDeath = value;
  target.reset();
  // Long enough to finish the tween if it were still alive, so a missed kill would show in the
  // value and in both counters.
  Step(5);
  EXPECT_EQ(value, valueAtDeath);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingATweenWithADeadTargetRunsNothing) {
  auto target = std::make_unique<Target>();
  Tween& tween = ToValue(10, 2).SetTarget(target.get()).OnComplete([this] { ++completions; });
  target.reset();
  // Even a kill that asks for completion must not call the setter or OnComplete, as these may
  // reach into the dead target.
  tween.Kill(true);
  EXPECT_EQ(value, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_FALSE(tween.IsActive());
}

TEST_F(TweenTest, TweenCreatedInACallbackStartsOnTheNextUpdate) {
  int calls = 0;
  manager.DelayedCall(0, [&] { manager.DelayedCall(0, [&] { ++calls; }); });
  Step(1);
  // The inner call is due at once but waits for the next update. Otherwise a callback that
  // schedules itself again without delay would keep one Update going forever.
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager.ActiveCount(), 1);
  Step(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnAndOtherTweens) {
  // The callback holds these pointers by reference, so they may be filled in after it is made; it
  // does not run before the first Step.
  Tween* self = nullptr;
  Tween* later = nullptr;
  float laterValue = 0;
  self = &ToValue(10, 2).OnUpdate([&] {
    self->Kill();
    later->Kill();
  });
  self->OnComplete([this] { ++completions; });
  later = &manager.To([&] { return laterValue; }, [&](float v) { laterValue = v; }, 10, 2);
  Step(1);
  const float valueAtKill = value;
  Step(1);
  EXPECT_EQ(value, valueAtKill);
  // `later` was created second and is killed before its turn in the same update, so its setter
  // never ran.
  EXPECT_EQ(laterValue, 0);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, KillAllInsideACallbackStopsEveryone) {
  int calls = 0;
  // Kills the second call while Update is still going through the tweens, though that call is due
  // in this very update.
  manager.DelayedCall(0, [&] { manager.KillAll(); });
  manager.DelayedCall(0, [&] { ++calls; });
  Step(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(manager.ActiveCount(), 0);
}

TEST_F(TweenTest, CompletingFromOnCompleteDoesNotRepeatIt) {
  Tween* tween = nullptr;
  tween = &ToValue(10, 1).OnComplete([&] {
    ++completions;
    // The tween must already count as finished when OnComplete runs; otherwise this would call the
    // callback again without end.
    tween->Kill(true);
  });
  Step(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndKillsOnlyItsTween) {
  ToValue(10, 2).OnUpdate([] { throw std::runtime_error("gear jammed"); }).OnComplete([this] {
    ++completions;
  });
  float healthy = 0;
  manager.To([&] { return healthy; }, [&](float v) { healthy = v; }, 10, 4).SetEase(Ease::Linear);

  Step(1);
  // The exception stops in the manager, which logs its text and drops only the tween that threw.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "gear jammed"));
  EXPECT_EQ(manager.ActiveCount(), 1);
  // Takes the time to 3 s: past the end of the jammed tween, and three quarters through the
  // healthy one.
  Step(2);
  EXPECT_FLOAT_EQ(healthy, 7.5f);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ThrowingOnCompleteIsLogged) {
  manager.DelayedCall(0, [] { throw std::logic_error("door stuck"); });
  // A throwing callback must not break out of Update into the game loop.
  EXPECT_NO_THROW(Step(0));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "door stuck"));
}

}  // namespace
}  // namespace engine
