// Tests of the ready-made processes: timed values, fades of UI graphics and sprites, count-downs
// with the catch-up after a pause, constant-speed values and moves, and the delayed 3-vector
// family with its pooling and its self-cancelling members.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <glm/gtx/io.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/memory_pool.h"
#include "core/process/count_down_process.h"
#include "core/process/count_down_process_pause.h"
#include "core/process/fade_in_process.h"
#include "core/process/fade_out_process.h"
#include "core/process/interpolate_process.h"
#include "core/process/linear_interpolate_process.h"
#include "core/process/process_manager.h"
#include "core/process/process_rythmer.h"
#include "core/process/sprite_fade_process.h"
#include "core/process/timed_process.h"
#include "core/process/tranform_interpolate_process.h"
#include "core/process/transform_interpolate_process.h"
#include "core/process/transform_move_x_process.h"
#include "core/process/transform_scale_process.h"
#include "core/process/vector3_interpolate_process.h"
#include "core/utils/tamper_resistant_clock.h"
#include "engine/base/log.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"

namespace process_library_test {

using namespace Orvane::Core::Runtime::Process;
using Orvane::Core::Runtime::Pool::MemoryPool;
using Orvane::Core::Runtime::Utils::TamperResistantClock;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::FloatNear;
using ::testing::IsEmpty;
using ::testing::Pointwise;

// Many results are sums of float steps, so they are compared with this slack and not for equality.
constexpr float kProcessTolerance = 1e-5f;

// A failure on one axis prints both whole vectors, which shows whether the other axes are off too.
void ExpectVectorNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, kProcessTolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.y, expected.y, kProcessTolerance) << actual << " vs " << expected;
  EXPECT_NEAR(actual.z, expected.z, kProcessTolerance) << actual << " vs " << expected;
}

// A world to hold targets, a manager to run the processes and the log they write
class ProcessLibraryTest : public ::testing::Test {
 protected:
  // Returns the process with its own type, so a test can launch it and keep reading members that
  // the base class does not have.
  template <class T>
  std::shared_ptr<T> Launch(std::shared_ptr<T> process) {
    manager_.LaunchProcess(process);
    return process;
  }
  // The world owns the object; the returned reference is good until a test destroys it there.
  engine::Transform& MakeObject(const std::string& name, glm::vec3 position = glm::vec3{0.0f}) {
    engine::Transform& transform = world_.CreateGameObject(name).transform();
    transform.SetPosition(position);
    return transform;
  }
  // Counts the terminate callbacks and whether the chained successor was launched
  void Watch(Process& process) {
    // Cancelling and terminating must be told apart, so two traces are watched: the callback
    // raises a counter, and the attached successor stays in the CREATED state as long as nothing
    // launches it. Another call replaces successor_, so it refers to the process watched last.
    process.TerminateCallback.Add(this, 0, [this] { ++terminateCallbacks_; });
    successor_ = std::make_shared<TimedProcess>(10.0f);
    process.Attach(successor_);
  }

  // Members are built in this order and destroyed in reverse, so the log capture is there before
  // the world and the manager and outlives both.
  engine::LogCapture logs_;
  engine::World world_;
  ProcessManager manager_;
  int terminateCallbacks_ = 0;
  std::shared_ptr<TimedProcess> successor_;
};

// ---- TimedProcess and InterpolateProcess ----

class TimeRecorder : public TimedProcess {
 public:
  using TimedProcess::TimedProcess;
  std::vector<float> times;

 protected:
  // TimeUpdated is the hook that the process calls on a report, so overriding it records the time
  // portion as a subclass would see it.
  void TimeUpdated() override { times.push_back(t()); }
};

TEST_F(ProcessLibraryTest, TimedProcessReportsEachPassAndTheEndOnlyThroughTermination) {
  struct Case {
    float dt;
    int passesToEnd;
    std::vector<float> times;
  };
  // With passes of 0.4 the third one would reach 1.2. The excess is cut off, so the last report is
  // 1 and no value lies beyond the end.
  const Case cases[] = {
      // The pass that reaches the duration reports nothing itself; termination reports t = 1
      {1.0f, 1, {1.0f}},
      {0.25f, 4, {0.25f, 0.5f, 0.75f, 1.0f}},
      {0.4f, 3, {0.4f, 0.8f, 1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dt " << c.dt);
    ProcessManager manager;
    auto timed = std::make_shared<TimeRecorder>(1.0f);
    manager.LaunchProcess(timed);
    int passes = 0;
    // The limit of 10 passes turns a process that fails to end into a failed count instead of an
    // endless loop.
    while (timed->State() == ProcessState::STARTED && passes < 10) {
      manager.UpdateProcesses(c.dt);
      ++passes;
    }
    EXPECT_EQ(passes, c.passesToEnd);
    EXPECT_THAT(timed->times, Pointwise(FloatNear(kProcessTolerance), c.times));
    // The time portion stays at the end value after termination, also when the last pass went past
    // the duration.
    EXPECT_FLOAT_EQ(timed->TimePortion(), 1.0f);
  }
}

class ValueRecorder : public InterpolateProcess {
 public:
  using InterpolateProcess::InterpolateProcess;
  std::vector<float> values;

 protected:
  // CurrentValue() is read inside the hook, which checks that it already matches the new time when
  // subclasses are told about it.
  void TimeUpdated() override { values.push_back(CurrentValue()); }
};

TEST_F(ProcessLibraryTest, InterpolateProcessMovesItsValueInAStraightLine) {
  // The arguments are duration, start and end. Going from 2 to -2 gives a difference of -4, so the
  // value must be able to fall and to cross zero.
  auto value = Launch(std::make_shared<ValueRecorder>(2.0f, 2.0f, -2.0f));
  EXPECT_FLOAT_EQ(value->difference(), -4.0f);

  for (int pass = 0; pass < 4; ++pass) manager_.UpdateProcesses(0.5f);

  // Half a second is a quarter of the duration and moves the value by -1, hence 1, 0, -1 and
  // finally -2.
  EXPECT_THAT(value->values, Pointwise(FloatNear(kProcessTolerance), {1.0f, 0.0f, -1.0f, -2.0f}));
}

// ---- FadeInProcess and FadeOutProcess ----

TEST_F(ProcessLibraryTest, FadeConstructorsChooseTheirStartAndEndAlpha) {
  using Make = std::function<std::shared_ptr<InterpolateProcess>(engine::Graphic*)>;
  // FadeInProcess takes alpha from 1 down to 0 by default and FadeOutProcess from 0 up to 1. A
  // bool after the graphic chooses whether the fade starts from the present alpha, a single float
  // sets the end, and two floats set start and end. The table pins down each form, because a bool
  // that converted to a float would silently pick another constructor.
  struct Case {
    const char* form;
    Make make;
    float start;
    float end;
  };
  // The graphic's alpha at construction is 0.6
  const Case cases[] = {
      {"in (d, g)", [](auto* g) { return std::make_shared<FadeInProcess>(1.0f, g); }, 1.0f, 0.0f},
      {"in (d, g, from current)",
       [](auto* g) { return std::make_shared<FadeInProcess>(1.0f, g, true); }, 0.6f, 0.0f},
      {"in (d, g, not from current)",
       [](auto* g) { return std::make_shared<FadeInProcess>(1.0f, g, false); }, 1.0f, 0.0f},
      {"in (d, g, end)", [](auto* g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.3f); },
       1.0f, 0.3f},
      {"in (d, g, start, end)",
       [](auto* g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.2f, 0.7f); }, 0.2f, 0.7f},
      {"in (d, g, end, from current)",
       [](auto* g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.3f, true); }, 0.6f, 0.3f},
      {"in (d, g, end, not from current)",
       [](auto* g) { return std::make_shared<FadeInProcess>(1.0f, g, 0.3f, false); }, 1.0f, 0.3f},
      {"out (d, g)", [](auto* g) { return std::make_shared<FadeOutProcess>(1.0f, g); }, 0.0f, 1.0f},
      {"out (d, g, from current)",
       [](auto* g) { return std::make_shared<FadeOutProcess>(1.0f, g, true); }, 0.6f, 1.0f},
      {"out (d, g, not from current)",
       [](auto* g) { return std::make_shared<FadeOutProcess>(1.0f, g, false); }, 0.0f, 1.0f},
      {"out (d, g, end)", [](auto* g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.3f); },
       0.0f, 0.3f},
      {"out (d, g, start, end)",
       [](auto* g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.9f, 0.1f); }, 0.9f, 0.1f},
      {"out (d, g, end, from current)",
       [](auto* g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.3f, true); }, 0.6f, 0.3f},
      {"out (d, g, end, not from current)",
       [](auto* g) { return std::make_shared<FadeOutProcess>(1.0f, g, 0.3f, false); }, 0.0f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    // A text label is a UI graphic
    auto& label = world_.CreateGameObject("Label").AddComponent<engine::Text>();
    // The colour must be set before the fade is made, because the forms that start from the
    // current alpha read it in their constructor.
    label.color = {0.2f, 0.3f, 0.4f, 0.6f};
    ProcessManager manager;
    auto fade = c.make(&label);
    manager.LaunchProcess(fade);

    // A pass of zero seconds writes the start value, which makes the start visible before any time
    // has gone by.
    manager.UpdateProcesses(0.0f);
    EXPECT_NEAR(label.color.a, c.start, kProcessTolerance);
    // Half of the one-second duration gives the middle of the two alphas; a fade from 0.6 to 0
    // stands at 0.3 here.
    manager.UpdateProcesses(0.5f);
    EXPECT_NEAR(label.color.a, (c.start + c.end) / 2.0f, kProcessTolerance);
    manager.UpdateProcesses(0.5f);
    EXPECT_EQ(fade->State(), ProcessState::TERMINATED);
    EXPECT_NEAR(label.color.a, c.end, kProcessTolerance);
    // A fade must leave red, green and blue exactly as they were, so this comparison uses no
    // tolerance.
    EXPECT_EQ(glm::vec3(label.color), glm::vec3(0.2f, 0.3f, 0.4f));
  }
}

// ---- CountDownProcess and CountDownProcessPause ----

template <class T>
class CountDownTest : public ::testing::Test {};
using CountDownTypes = ::testing::Types<CountDownProcess, CountDownProcessPause>;
// Runs the typed tests below once per count-down type, so both must count alike as long as no
// pause is involved.
TYPED_TEST_SUITE(CountDownTest, CountDownTypes);

TYPED_TEST(CountDownTest, CountsDownOncePerWholeSecondDroppingTheFractionAndStopsAtTheEnd) {
  struct Case {
    float dt;
    int passesToEnd;
  };
  // The number of passes is the number of passes per tick times five ticks. With 0.4 the sum
  // passes a second at 1.2, after three passes, so 15 are needed; carrying the rest over would
  // need fewer.
  const Case cases[] = {
      {1.0f, 5},
      {0.5f, 10},
      // 0.6 + 0.6 ticks at 1.2; the 0.2 beyond the second is dropped, so every tick takes 2 passes
      {0.6f, 10},
      {0.4f, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "dt " << c.dt);
    ProcessManager manager;
    auto countDown = std::make_shared<TypeParam>(5, 0);
    std::vector<int> reported;
    countDown->TimeUpdateCallback.Add(nullptr, 0, [&](int n) { reported.push_back(n); });

    manager.LaunchProcess(countDown);
    // The starting number is reported at launch, before any update, so the callback has to be
    // added before the process is launched.
    EXPECT_THAT(reported, ElementsAre(5));
    int passes = 0;
    while (countDown->State() == ProcessState::STARTED && passes < 30) {
      manager.UpdateProcesses(c.dt);
      ++passes;
    }
    // One pass more than needed: the ended count must not report again or fall below its end.
    manager.UpdateProcesses(c.dt);

    EXPECT_EQ(passes, c.passesToEnd);
    EXPECT_THAT(reported, ElementsAre(5, 4, 3, 2, 1, 0));
    EXPECT_EQ(countDown->Current(), 0);
  }
}

TYPED_TEST(CountDownTest, SetInfoRestartsFromTheNewNumbersAndACountAtItsEndNeverPassesIt) {
  struct Case {
    int start;
    int end;
    std::vector<int> reported;
  };
  // The first report comes from the launch and the others from whole seconds. A count that cannot
  // go down any further repeats its number once and ends. Current() then reads the end number,
  // even for 2 to 5, where that number was not reported.
  const Case cases[] = {
      {3, 1, {3, 2, 1}},
      {-1, -3, {-1, -2, -3}},
      // Nothing left to count: the first second ends it where it stands
      {0, 0, {0, 0}},
      {2, 5, {2, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << " to " << c.end);
    ProcessManager manager;
    auto countDown = std::make_shared<TypeParam>();
    // SetInfo fills a default-built count-down and has to come before the launch, which reports
    // the start set here.
    countDown->SetInfo(c.start, c.end);
    std::vector<int> reported;
    countDown->TimeUpdateCallback.Add(nullptr, 0, [&](int n) { reported.push_back(n); });

    manager.LaunchProcess(countDown);
    // Five seconds are more than the longest case needs, so the surplus passes check that an ended
    // count stays still.
    for (int pass = 0; pass < 5; ++pass) manager.UpdateProcesses(1.0f);

    EXPECT_THAT(reported, ElementsAreArray(c.reported));
    EXPECT_EQ(countDown->State(), ProcessState::TERMINATED);
    EXPECT_EQ(countDown->Current(), c.end);
  }
}

// For this type a pause only sets a flag: updates go on counting while it is set, from 3 to 2
// here, and resuming takes nothing off.
TEST(CountDownProcessPauseTest, OnlyStoresThePauseFlagAndCountsOnOffIOS) {
  ProcessManager manager;
  auto countDown = std::make_shared<CountDownProcessPause>(3, 0);
  manager.LaunchProcess(countDown);

  manager.PauseProcesses(true);
  EXPECT_TRUE(countDown->isPause());
  manager.UpdateProcesses(1.0f);
  EXPECT_EQ(countDown->Current(), 2);
  manager.PauseProcesses(false);
  EXPECT_FALSE(countDown->isPause());
  EXPECT_EQ(countDown->Current(), 2);
}

// Stands in for the device's clocks: the wall reading starts at 12:00:00.300 on 2024-03-01 and
// moves only when the test advances it
class FakeClock {
 public:
  // The clock gets a fixed wall reading and a function for the elapsed time, so time stands still
  // between calls to Advance. The extra 300 ms put the start between two whole seconds, which
  // makes the rounding of the pause times visible.
  FakeClock()
      : clock_(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} + std::chrono::hours{12} +
                   std::chrono::milliseconds{300},
               [this] { return elapsed_; }) {
    // Install hands over a pointer to this member, so the fake must outlive its use by the
    // processes under test.
    TamperResistantClock::Install(&clock_);
  }
  // The elapsed-time function captures this, so a copy would go on reading the time of the object
  // it was copied from.
  FakeClock(const FakeClock&) = delete;
  FakeClock& operator=(const FakeClock&) = delete;
  // Takes the pointer back before clock_ is destroyed, so that later tests do not read a dead
  // clock.
  ~FakeClock() { TamperResistantClock::Install(nullptr); }

  void Advance(std::chrono::milliseconds by) { elapsed_ += by; }

 private:
  // Declared before clock_ and therefore initialised first, so the function given to the clock has
  // a value to read from the start.
  std::chrono::nanoseconds elapsed_{0};
  TamperResistantClock clock_;
};

// Adds the fake clock and a list of reported numbers, so that a test can stage a pause of a chosen
// length and see what the count-down reports around it.
class CountDownPauseTest : public ProcessLibraryTest {
 protected:
  std::shared_ptr<CountDownProcess> LaunchCountDown(int start, int end) {
    auto countDown = std::make_shared<CountDownProcess>(start, end);
    // Added before the launch, so reported_ begins with the starting number.
    countDown->TimeUpdateCallback.Add(this, 0, [this](int n) { reported_.push_back(n); });
    return Launch(countDown);
  }
  // A whole absence: the clock moves between pause and resume, without a pass of the manager.
  // Whatever is taken off the count happens inside the resume.
  void Away(std::chrono::milliseconds duration) {
    manager_.PauseProcesses(true);
    clock_.Advance(duration);
    manager_.PauseProcesses(false);
  }

  FakeClock clock_;
  std::vector<int> reported_;
};

TEST_F(CountDownPauseTest, ResumingTakesOffTheWholeSecondsAwayAndEndsWhenTheyReachTheEnd) {
  using std::chrono::milliseconds;
  // One row holds the end of a count that starts at 10, the time away, the number expected after
  // the resume and whether the count is over by then.
  struct Case {
    int end;
    milliseconds away;
    int current;
    bool terminated;
  };
  // What counts is the difference between two readings cut to whole seconds. An absence of 3.9 s
  // still crosses four second marks and gives 6, while 3.6 s crosses three and gives 7. The clock
  // runs on from row to row and keeps its fraction of a second, so a new row with a fraction must
  // be worked out from the fraction that the rows before it leave.
  const Case cases[] = {
      {0, milliseconds{4000}, 6, false},
      // The whole-second readings are 12:00:00 and 12:00:04
      {0, milliseconds{3900}, 6, false},
      {0, milliseconds{3600}, 7, false},
      {0, milliseconds{0}, 10, false},
      {0, milliseconds{7000}, 3, false},
      {0, milliseconds{9000}, 1, false},
      {0, milliseconds{10000}, 0, true},
      {0, milliseconds{12000}, 0, true},
      {4, milliseconds{5000}, 5, false},
      {4, milliseconds{6000}, 4, true},
      {4, milliseconds{3'600'000}, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "end " << c.end << ", away " << c.away.count() << " ms");
    ProcessManager manager;
    auto countDown = std::make_shared<CountDownProcess>(10, c.end);
    manager.LaunchProcess(countDown);
    int reports = 0;
    // Added after the launch on purpose: the report of the starting number is not counted, so the
    // expected number of reports is 0.
    countDown->TimeUpdateCallback.Add(this, 0, [&](int) { ++reports; });

    manager.PauseProcesses(true);
    clock_.Advance(c.away);
    manager.PauseProcesses(false);

    EXPECT_EQ(countDown->Current(), c.current);
    // The state is read straight after the resume, with no pass in between, so a count whose end
    // is reached must terminate inside the resume. For an end of 4, five seconds leave 5 and the
    // count runs on, while six seconds end it.
    EXPECT_EQ(countDown->State() == ProcessState::TERMINATED, c.terminated);
    EXPECT_FLOAT_EQ(countDown->pausedDuration(), static_cast<float>((c.away.count() + 300) / 1000));
    EXPECT_EQ(reports, 0) << "the jump is not reported";
  }
}

TEST_F(CountDownPauseTest, AfterAJumpToTheEndThePassThatRetiresItReportsNothingMore) {
  auto countDown = LaunchCountDown(10, 0);
  // Leaves 0.9 of a second collected. The same step after the absence would complete a second and
  // report a number if the count were still running.
  manager_.UpdateProcesses(0.9f);

  Away(std::chrono::milliseconds{11000});
  manager_.UpdateProcesses(0.9f);

  EXPECT_THAT(reported_, ElementsAre(10));
  EXPECT_EQ(countDown->Current(), 0);
  // A further whole second must also stay silent, now that the process is over.
  manager_.UpdateProcesses(1.0f);
  EXPECT_THAT(reported_, ElementsAre(10));
}

TEST_F(CountDownPauseTest, EachPauseIsTakenOffOnceAndAResumeWithoutAPauseChangesNothing) {
  auto countDown = LaunchCountDown(20, 0);

  // A resume that has no pause before it has no start time to measure from, so the count must not
  // move.
  manager_.PauseProcesses(false);
  EXPECT_EQ(countDown->Current(), 20);

  Away(std::chrono::milliseconds{4000});
  EXPECT_EQ(countDown->Current(), 16);
  // Zero stands for no pause pending. The resume resets it, so the same absence cannot be taken
  // off twice.
  EXPECT_EQ(countDown->startPauseTime(), 0);
  clock_.Advance(std::chrono::milliseconds{3000});
  // Three seconds went by without a pause, so this second resume must not subtract them.
  manager_.PauseProcesses(false);
  EXPECT_EQ(countDown->Current(), 16);

  Away(std::chrono::milliseconds{2000});
  EXPECT_EQ(countDown->Current(), 14);
  // The count goes on from the jump, once a second
  manager_.UpdateProcesses(1.0f);
  // The jumps to 16 and 14 are silent. The list holds the 20 from the launch and the 13 from the
  // first full second after the last resume.
  EXPECT_THAT(reported_, ElementsAre(20, 13));
}

TEST_F(CountDownPauseTest, LaunchingAgainForgetsAPendingPause) {
  auto countDown = LaunchCountDown(10, 0);
  manager_.PauseProcesses(true);
  // A start time above zero proves that the pause was recorded; otherwise the check for zero at
  // the end would mean nothing.
  EXPECT_GT(countDown->startPauseTime(), 0);

  // Starting again clears the recorded pause, so the resume that follows finds nothing to take
  // off, although five seconds have gone by.
  countDown->Start();
  clock_.Advance(std::chrono::milliseconds{5000});
  manager_.PauseProcesses(false);

  EXPECT_EQ(countDown->Current(), 10);
  EXPECT_EQ(countDown->startPauseTime(), 0);
}

// ---- LinearInterpolateProcess and TransformMoveXProcess ----

TEST_F(ProcessLibraryTest, LinearInterpolationStepsAtItsSpeedAndSnapsToTheEndWithinEpsilon) {
  // The speed is signed and must point from start to end. Epsilon is the distance at which a pass
  // sets the value to the end and finishes.
  struct Case {
    const char* name;
    float start, end, speed, epsilon;
    std::vector<float> reported;
  };
  // A pass first checks whether the value is already within epsilon. Landing on 1 therefore takes
  // one more pass, which reports 1 again and ends. In the second row 0.9 is 0.1 away from 1,
  // inside the 0.15, so the next pass snaps to 1.
  const Case cases[] = {
      {"lands on the end", 0.0f, 1.0f, 0.25f, 0.01f, {0.25f, 0.5f, 0.75f, 1.0f, 1.0f}},
      {"stops within epsilon", 0.0f, 1.0f, 0.3f, 0.15f, {0.3f, 0.6f, 0.9f, 1.0f}},
      {"downwards", 5.0f, 1.0f, -2.0f, 0.2f, {3.0f, 1.0f, 1.0f}},
      // 0.7 + 0.7 would pass 1 and run away from it for ever
      {"a step past the end stops on it", 0.0f, 1.0f, 0.7f, 0.1f, {0.7f, 1.0f, 1.0f}},
      {"starts within epsilon", 0.95f, 1.0f, 0.5f, 0.1f, {1.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessManager manager;
    auto linear = std::make_shared<LinearInterpolateProcess>(c.start, c.end, c.speed, c.epsilon);
    std::vector<float> reported;
    linear->TimeUpdateCallback.Add(nullptr, 0, [&](float v) { reported.push_back(v); });
    manager.LaunchProcess(linear);
    // The launch does not move the value; the start is still current until the first pass.
    EXPECT_FLOAT_EQ(linear->Current(), c.start);

    // The limit stops the loop if a value runs past its end and can no longer come within epsilon
    // of it.
    for (int pass = 0; pass < 10 && linear->State() == ProcessState::STARTED; ++pass) {
      manager.UpdateProcesses(1.0f);
    }

    EXPECT_EQ(linear->State(), ProcessState::TERMINATED);
    EXPECT_THAT(reported, Pointwise(FloatNear(kProcessTolerance), c.reported));
    EXPECT_FLOAT_EQ(linear->Current(), c.end);
  }
}

TEST_F(ProcessLibraryTest, MoveXWritesTheWorldXAndKeepsTheYAndZItStartedWith) {
  // The x of 7 differs from the start of the move on purpose, so that the first pass shows x being
  // taken from the process and not from the object.
  engine::Transform& object = MakeObject("Mover", {7.0f, 2.0f, 3.0f});
  auto move = Launch(std::make_shared<TransformMoveXProcess>(&object, 0.0f, 2.0f, 1.0f));
  int reports = 0;
  move->TimeUpdateCallback.Add(this, 0, [&](float) { ++reports; });

  manager_.UpdateProcesses(0.5f);
  ExpectVectorNear(object.position(), {0.5f, 2.0f, 3.0f});
  // Moves the object aside in the middle of the run. The next pass must write back the y and z of
  // 2 and 3 that the process took at the beginning.
  object.SetPosition({0.5f, 9.0f, 9.0f});
  // After the first half second these passes go through 1.0 and 1.5 to 2.0, with one pass left to
  // finish the process.
  for (int pass = 0; pass < 4; ++pass) manager_.UpdateProcesses(0.5f);

  EXPECT_EQ(move->State(), ProcessState::TERMINATED);
  ExpectVectorNear(object.position(), {2.0f, 2.0f, 3.0f});
  // This process moves its object but does not pass the value on to TimeUpdateCallback, although
  // it has that callback.
  EXPECT_EQ(reports, 0);
}

TEST_F(ProcessLibraryTest, MoveXSetInfoPointsTheSpeedTowardsTheEnd) {
  struct Case {
    float speed, start, end, expected;
  };
  // SetInfo keeps the size of the speed and takes its sign from the direction, so a speed of 3
  // from 5 to 1 becomes -3. When start and end are equal the sign is positive.
  const Case cases[] = {
      {3.0f, 5.0f, 1.0f, -3.0f}, {-3.0f, 5.0f, 1.0f, -3.0f}, {3.0f, 1.0f, 5.0f, 3.0f},
      {-3.0f, 1.0f, 5.0f, 3.0f}, {-3.0f, 2.0f, 2.0f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "speed " << c.speed << ", " << c.start << " to " << c.end);
    engine::Transform& object = MakeObject("Mover");
    TransformMoveXProcess move(&object, 0.0f, 0.0f, c.speed);

    move.SetInfo(c.start, c.end);

    EXPECT_FLOAT_EQ(move.speed(), c.expected);
    EXPECT_FLOAT_EQ(move.start(), c.start);
    EXPECT_FLOAT_EQ(move.end(), c.end);
    // The current value jumps to the new start inside SetInfo, without a launch or a pass.
    EXPECT_FLOAT_EQ(move.Current(), c.start);
  }
}

TEST_F(ProcessLibraryTest, MoveXResetStartsFromWhereTheObjectIsNow) {
  engine::Transform& object = MakeObject("Mover", {1.0f, 0.0f, 0.0f});
  TransformMoveXProcess move(&object, 0.0f, 10.0f, 1.0f);
  // The object is moved after construction, so Reset can get 4 only by reading the transform again
  // and not from the 0 or the 1 it could have seen before.
  object.SetPosition({4.0f, 0.0f, 0.0f});

  move.Reset();

  EXPECT_FLOAT_EQ(move.start(), 4.0f);
  EXPECT_FLOAT_EQ(move.Current(), 4.0f);
}

// ---- TranformInterpolateProcess ----

TEST_F(ProcessLibraryTest, SpeedBasedMoveCoversItsJourneyAndEndsOnThePassThatArrives) {
  // Start, end and speed describe the journey; positions lists where the object must be after each
  // pass of one second, and its length is also the number of passes until the end.
  struct Case {
    const char* name;
    glm::vec3 start, end;
    float speed;
    std::vector<glm::vec3> positions;
  };
  // The journey is 5 long, so a speed of 2 covers 0.4 of it per second: 0.4 of (3, 4) is (1.2,
  // 1.6), then 0.8 of it, and the third pass is cut at the end. With no distance, dividing by the
  // length would fail, yet one pass must still write the position and end.
  const Case cases[] = {
      {"length 5 at 2 per second",
       {0.0f, 0.0f, 0.0f},
       {3.0f, 4.0f, 0.0f},
       2.0f,
       {{1.2f, 1.6f, 0.0f}, {2.4f, 3.2f, 0.0f}, {3.0f, 4.0f, 0.0f}}},
      {"no distance to cover", {1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 2.0f, {{1.0f, 1.0f, 1.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessManager manager;
    // Starts far from both ends of the journey, so a pass that writes nothing cannot go unnoticed.
    engine::Transform& object = MakeObject("Mover", {9.0f, 9.0f, 9.0f});
    auto move = std::make_shared<TranformInterpolateProcess>();
    move->SetInfo(&object, c.start, c.end, c.speed);
    manager.LaunchProcess(move);
    ExpectVectorNear(move->CurrentPosition(), glm::vec3{0.0f});

    for (size_t pass = 0; pass < c.positions.size(); ++pass) {
      SCOPED_TRACE(::testing::Message() << "pass " << pass + 1);
      // Checked before each pass, so the process may end neither early nor later than the pass
      // that arrives.
      EXPECT_EQ(move->State(), ProcessState::STARTED);
      manager.UpdateProcesses(1.0f);
      ExpectVectorNear(object.position(), c.positions[pass]);
      // Never written by the journey
      ExpectVectorNear(move->CurrentPosition(), glm::vec3{0.0f});
    }
    EXPECT_EQ(move->State(), ProcessState::TERMINATED);
  }
}

TEST_F(ProcessLibraryTest, AMoveWithoutATargetCheckReportsADestroyedObjectAsAnError) {
  // The rythmer component lets the world's own step drive the processes. The error raised by the
  // dead target then ends up in the log instead of leaving the test.
  auto& rythmer = world_.CreateGameObject("Rythmer").AddComponent<ProcessRythmer>();
  engine::Transform& object = MakeObject("Mover");
  auto move = std::make_shared<TranformInterpolateProcess>();
  move->SetInfo(&object, {0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 1.0f);
  rythmer.ProcessManager().LaunchProcess(move);
  // Destroyed between the launch and the first pass, so the first write already meets a dead
  // object.
  world_.DestroyImmediate(object.gameObject());

  world_.Step(0.1f);

  EXPECT_TRUE(logs_.Contains(engine::LogLevel::Error, "has been destroyed"));
}

// ---- Vector3InterpolateProcess and its family ----

TEST_F(ProcessLibraryTest, DelayedInterpolationWaitsThenWritesEachQuarterAndCompletesOnce) {
  // One row is the state after one pass. While the delay runs, t counts the delay itself; when the
  // delay is over it goes back to 0 and then counts the journey, which is why the second row shows
  // 0 and not 0.5.
  struct Pass {
    bool isDelaying;
    float t;
    glm::vec3 value;
    ProcessState state;
  };
  const glm::vec3 from{0.0f, 0.0f, 0.0f};
  const glm::vec3 to{4.0f, 8.0f, -4.0f};
  // Delay 0.5, duration 1, passes of 0.25
  const Pass passes[] = {
      {true, 0.25f, from, ProcessState::STARTED},
      {false, 0.0f, from, ProcessState::STARTED},
      {false, 0.25f, {1.0f, 2.0f, -1.0f}, ProcessState::STARTED},
      {false, 0.5f, {2.0f, 4.0f, -2.0f}, ProcessState::STARTED},
      {false, 0.75f, {3.0f, 6.0f, -3.0f}, ProcessState::STARTED},
      {false, 1.0f, to, ProcessState::TERMINATED},
  };
  int completed = 0;
  auto move = std::make_shared<Vector3InterpolateProcess>();
  move->SetInfo(from, to, 1.0f, 0.5f, nullptr, [&] { ++completed; });
  // SetInfo with a delay already puts the process in its waiting state, before it is launched.
  EXPECT_TRUE(move->isDelaying());
  Launch(move);

  for (size_t i = 0; i < std::size(passes); ++i) {
    SCOPED_TRACE(::testing::Message() << "pass " << i + 1);
    manager_.UpdateProcesses(0.25f);
    EXPECT_EQ(move->isDelaying(), passes[i].isDelaying);
    EXPECT_FLOAT_EQ(move->t(), passes[i].t);
    ExpectVectorNear(move->curVector3(), passes[i].value);
    EXPECT_EQ(move->State(), passes[i].state);
    // The completion callback must come with the sixth pass, the one that ends the process, and
    // not at the end of the delay.
    EXPECT_EQ(completed, i + 1 == std::size(passes) ? 1 : 0);
  }
  // One pass after the end must not call the completion a second time.
  manager_.UpdateProcesses(0.25f);
  EXPECT_EQ(completed, 1);
}

TEST_F(ProcessLibraryTest, TheEaseCurveShapesTheValueWithoutClamping) {
  struct Case {
    const char* name;
    Vector3InterpolateProcess::EaseCurve curve;
    float at;
    float fraction;
  };
  // The expected fraction is the curve's result at the given time. The overshooting curve gives
  // 1.5 times 0.8, or 1.2, so the value goes to 12 on an axis that ends at 10. The last curve goes
  // below the start in the same way.
  const Case cases[] = {
      {"none", nullptr, 0.5f, 0.5f},
      {"quadratic", [](float x) { return x * x; }, 0.5f, 0.25f},
      {"overshooting", [](float x) { return 1.5f * x; }, 0.8f, 1.2f},
      {"undershooting", [](float x) { return x - 0.5f; }, 0.25f, -0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessManager manager;
    auto move = std::make_shared<Vector3InterpolateProcess>();
    move->SetInfo({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, -10.0f}, 1.0f, 0.0f, c.curve, nullptr);
    manager.LaunchProcess(move);

    // A single pass is enough, as it sets the time portion straight to the wanted point of the
    // one-second duration.
    manager.UpdateProcesses(c.at);

    ExpectVectorNear(move->curVector3(), glm::vec3{10.0f, 0.0f, -10.0f} * c.fraction);
  }
}

TEST_F(ProcessLibraryTest, TransformInterpolationWritesTheWorldOrTheLocalPosition) {
  // world and local describe the same point halfway through the move, seen from the scene and from
  // the parent.
  struct Case {
    bool isWorldInterpolate;
    glm::vec3 world;
    glm::vec3 local;
  };
  // The parent sits at x 10; the move goes from x 0 to x 2
  const Case cases[] = {
      {true, {1.0f, 0.0f, 0.0f}, {-9.0f, 0.0f, 0.0f}},
      {false, {11.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "world " << c.isWorldInterpolate);
    ProcessManager manager;
    engine::Transform& parent = MakeObject("Parent", {10.0f, 0.0f, 0.0f});
    engine::Transform& child = MakeObject("Child");
    // With false the child keeps its local position of 0 and so moves to x 10 in the world, away
    // from where both variants must put it.
    child.SetParent(&parent, false);
    auto move = std::make_shared<TransformInterpolateProcess>();
    move->SetInfo(&child, {0.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, 1.0f, c.isWorldInterpolate, 0.0f,
                  nullptr, nullptr);
    manager.LaunchProcess(move);

    manager.UpdateProcesses(0.5f);

    // Halfway the move stands at 1. Written as a world position, that is 1 - 10 = -9 for the
    // parent; written as a local position, it is 10 + 1 = 11 in the world.
    ExpectVectorNear(child.position(), c.world);
    ExpectVectorNear(child.localPosition(), c.local);
  }
}

TEST_F(ProcessLibraryTest, ScaleProcessWritesTheLocalScaleUntilTheEnd) {
  engine::Transform& object = MakeObject("Grower");
  int completed = 0;
  auto scale = std::make_shared<TransformScaleProcess>();
  scale->SetInfo(&object, {1.0f, 1.0f, 1.0f}, {3.0f, 5.0f, 1.0f}, 1.0f, 0.0f, nullptr,
                 [&] { ++completed; });
  Launch(scale);

  manager_.UpdateProcesses(0.5f);
  // Each axis runs on its own: halfway from 1 to 3 is 2, from 1 to 5 is 3, and an axis with equal
  // ends stays where it is.
  ExpectVectorNear(object.localScale(), {2.0f, 3.0f, 1.0f});
  manager_.UpdateProcesses(0.5f);

  ExpectVectorNear(object.localScale(), {3.0f, 5.0f, 1.0f});
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(scale->State(), ProcessState::TERMINATED);
}

TEST_F(ProcessLibraryTest, SpriteFadeStartsFromTheRenderersAlphaAndWhitensIt) {
  auto& sprite = world_.CreateGameObject("Sprite").AddComponent<engine::SpriteRenderer>();
  sprite.color = {0.2f, 0.4f, 0.6f, 0.8f};
  int completed = 0;
  auto fade = std::make_shared<SpriteFadeProcess>();
  // SetInfo takes the end alpha, the duration, the delay and the completion callback. The start
  // alpha is not passed in; it is read from the renderer, so the colour must be set before this
  // call.
  fade->SetInfo(&sprite, 0.2f, 1.0f, 0.0f, [&] { ++completed; });
  EXPECT_FLOAT_EQ(fade->fromAlpha(), 0.8f);
  Launch(fade);

  std::vector<float> alphas;
  for (int pass = 0; pass < 4; ++pass) {
    manager_.UpdateProcesses(0.25f);
    alphas.push_back(sprite.color.a);
    // The other three channels are written as 1 from the first pass on, so a tint given to the
    // sprite does not last through a fade.
    EXPECT_EQ(glm::vec3(sprite.color), glm::vec3(1.0f));
  }

  // From 0.8 to 0.2 the alpha falls by 0.6 in one second, which is 0.15 for each pass of a quarter
  // second.
  EXPECT_THAT(alphas, Pointwise(FloatNear(kProcessTolerance), {0.65f, 0.5f, 0.35f, 0.2f}));
  EXPECT_EQ(glm::vec3(fade->curColor()), glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(fade->curColor().a, 0.2f);
  EXPECT_EQ(completed, 1);
}

TEST_F(ProcessLibraryTest, SpriteFadeAlphaStaysBetweenItsTwoAlphas) {
  struct Case {
    const char* name;
    std::vector<float> passes;
  };
  // Without a limit, a step of -0.25 would take an alpha from 0.1 towards -0.1, and a step far
  // past the end would go well above 0.9.
  const Case cases[] = {
      {"time running back", {-0.25f, 0.0f}},
      {"a pass far past the end", {0.5f, 5.0f}},
      {"uneven passes", {0.1f, 0.7f, 0.15f, 0.3f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProcessManager manager;
    auto& sprite = world_.CreateGameObject("Sprite").AddComponent<engine::SpriteRenderer>();
    // This must come before SetInfo, which takes it as the lower of the two alphas checked below.
    sprite.color.a = 0.1f;
    auto fade = std::make_shared<SpriteFadeProcess>();
    fade->SetInfo(&sprite, 0.9f, 1.0f, 0.0f, nullptr);
    manager.LaunchProcess(fade);

    for (float dt : c.passes) {
      manager.UpdateProcesses(dt);
      EXPECT_GE(sprite.color.a, 0.1f - kProcessTolerance);
      EXPECT_LE(sprite.color.a, 0.9f + kProcessTolerance);
    }
  }
}

TEST_F(ProcessLibraryTest, ADestroyedTargetCancelsTheSelfCheckingProcessesWithoutCompletion) {
  // A process set up on a fresh target (delay 0.5, duration 1), and the way to destroy the target
  struct SetUp {
    std::shared_ptr<Process> process;
    std::function<void()> destroy;
  };
  // Kinds of process that look at their target before they write, each with a way to build it. The
  // counter is captured by reference in the completion callback, so it must live as long as the
  // process.
  struct Target {
    const char* kind;
    std::function<SetUp(int& completed)> make;
  };
  const Target targets[] = {
      {"sprite fade",
       [this](int& completed) {
         auto& sprite = world_.CreateGameObject("Sprite").AddComponent<engine::SpriteRenderer>();
         sprite.color.a = 0.0f;
         auto fade = std::make_shared<SpriteFadeProcess>();
         fade->SetInfo(&sprite, 1.0f, 1.0f, 0.5f, [&completed] { ++completed; });
         // Here just the renderer component is destroyed and its object stays, while the scale
         // case destroys the whole object. Both must count as a lost target.
         return SetUp{fade, [this, &sprite] { world_.DestroyImmediate(&sprite); }};
       }},
      {"scale",
       [this](int& completed) {
         engine::Transform& object = MakeObject("Grower");
         auto scale = std::make_shared<TransformScaleProcess>();
         scale->SetInfo(&object, glm::vec3{1.0f}, glm::vec3{2.0f}, 1.0f, 0.5f, nullptr,
                        [&completed] { ++completed; });
         return SetUp{scale, [this, &object] { world_.DestroyImmediate(object.gameObject()); }};
       }},
  };
  struct When {
    const char* name;
    // The target is looked at when there is something to write. If it dies after the first pass,
    // the second still ends the delay without noticing, and the third cancels: two passes. Once
    // the delay is over, the very next pass cancels, even if it would have been the last.
    int passesBeforeDestroy;
    int passesUntilCancelled;
  };
  // Passes of 0.25: passes 1-2 delay, 3-5 write, 6 ends
  const When moments[] = {
      {"during the delay", 1, 2},
      {"while writing", 3, 1},
      {"before the pass that ends it", 5, 1},
  };
  for (const Target& target : targets) {
    for (const When& when : moments) {
      SCOPED_TRACE(::testing::Message() << target.kind << ", destroyed " << when.name);
      int completed = 0;
      // The counter belongs to the fixture and is shared by the six combinations, so it starts
      // again from zero.
      terminateCallbacks_ = 0;
      ProcessManager manager;
      SetUp setUp = target.make(completed);
      // Watched before the launch, so that the callback and the successor are in place for
      // whatever the run does.
      Watch(*setUp.process);
      manager.LaunchProcess(setUp.process);
      for (int pass = 0; pass < when.passesBeforeDestroy; ++pass) manager.UpdateProcesses(0.25f);
      // Cleared just before the target is destroyed, so that the single entry expected below can
      // come only from the cancelling.
      logs_.Clear();

      setUp.destroy();
      for (int pass = 0; pass < when.passesUntilCancelled; ++pass) {
        // The process must still run before each of these passes, which ties the cancelling to the
        // last of them.
        EXPECT_EQ(setUp.process->State(), ProcessState::STARTED);
        manager.UpdateProcesses(0.25f);
      }

      EXPECT_EQ(setUp.process->State(), ProcessState::CANCELLED);
      // An ASSERT, since the next lines read the first entry. The single entry has the level Info:
      // a lost target is an expected way to stop and not an error.
      ASSERT_EQ(logs_.Entries().size(), 1u);
      EXPECT_EQ(logs_.Entries()[0].level, engine::LogLevel::Info);
      EXPECT_EQ(logs_.Entries()[0].message, "count down Cancel");
      EXPECT_EQ(completed, 0);
      // A cancelled process does not count as finished: no completion, no terminate callback, and
      // the chained successor is not launched.
      EXPECT_EQ(terminateCallbacks_, 0);
      EXPECT_EQ(successor_->State(), ProcessState::CREATED);
    }
  }
}

TEST_F(ProcessLibraryTest, ADurationOfZeroLandsOnTheEndValue) {
  engine::Transform& object = MakeObject("Target");
  auto& sprite = world_.CreateGameObject("Sprite").AddComponent<engine::SpriteRenderer>();
  auto& label = world_.CreateGameObject("Label").AddComponent<engine::Text>();
  auto move = std::make_shared<TransformInterpolateProcess>();
  move->SetInfo(&object, glm::vec3{0.0f}, {1.0f, 2.0f, 3.0f}, 0.0f, true, 0.0f, nullptr, nullptr);
  auto fadeSprite = std::make_shared<SpriteFadeProcess>();
  fadeSprite->SetInfo(&sprite, 0.25f, 0.0f, 0.0f, nullptr);
  auto fadeLabel = std::make_shared<FadeInProcess>(0.0f, &label, 0.5f);
  auto timed = std::make_shared<TimedProcess>(0.0f);
  // Held as base pointers so that processes of different families can be launched and checked in
  // one loop.
  const std::shared_ptr<Process> all[] = {move, fadeSprite, fadeLabel, timed};
  for (const auto& process : all) Launch(process);

  // Both the step and the duration are zero, so dividing one by the other would give no number at
  // all. The processes must treat this as the end and write their end values in this one pass.
  manager_.UpdateProcesses(0.0f);

  for (const auto& process : all) EXPECT_EQ(process->State(), ProcessState::TERMINATED);
  ExpectVectorNear(object.position(), {1.0f, 2.0f, 3.0f});
  EXPECT_FLOAT_EQ(sprite.color.a, 0.25f);
  EXPECT_FLOAT_EQ(label.color.a, 0.5f);
  EXPECT_FLOAT_EQ(timed->TimePortion(), 1.0f);
}

TEST_F(ProcessLibraryTest, SetInfoOfTheDelayedFamilyDropsTheChainedSuccessors) {
  engine::Transform& object = MakeObject("Target");
  auto& sprite = world_.CreateGameObject("Sprite").AddComponent<engine::SpriteRenderer>();
  auto vector3 = std::make_shared<Vector3InterpolateProcess>();
  auto position = std::make_shared<TransformInterpolateProcess>();
  auto scale = std::make_shared<TransformScaleProcess>();
  auto fade = std::make_shared<SpriteFadeProcess>();
  struct Case {
    const char* kind;
    std::shared_ptr<Process> process;
    // Stored as a function, so that the loop can attach a successor first and call SetInfo
    // afterwards.
    std::function<void()> setInfo;
  };
  const Case cases[] = {
      {"vector3", vector3,
       [&] { vector3->SetInfo(glm::vec3{0.0f}, glm::vec3{1.0f}, 1.0f, 0.0f, nullptr, nullptr); }},
      {"position", position,
       [&] {
         position->SetInfo(&object, glm::vec3{0.0f}, glm::vec3{1.0f}, 1.0f, true, 0.0f, nullptr,
                           nullptr);
       }},
      {"scale", scale,
       [&] {
         scale->SetInfo(&object, glm::vec3{0.0f}, glm::vec3{1.0f}, 1.0f, 0.0f, nullptr, nullptr);
       }},
      {"sprite fade", fade, [&] { fade->SetInfo(&sprite, 0.0f, 1.0f, 0.0f, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Callers have to keep to the opposite order: a successor attached before SetInfo is lost, so
    // chaining belongs after it.
    c.process->Attach(std::make_shared<TimedProcess>(1.0f));
    // Proves that the successor was attached, because an empty list at the end would otherwise
    // show nothing.
    ASSERT_EQ(c.process->Attached().size(), 1u);

    c.setInfo();

    EXPECT_THAT(c.process->Attached(), IsEmpty());
  }
}

TEST_F(ProcessLibraryTest, APooledProcessComesBackWithItsClockAtZeroAndRunsAgain) {
  engine::Transform& object = MakeObject("Grower");
  MemoryPool<TransformScaleProcess> pool(1);
  std::unique_ptr<TransformScaleProcess> scale = pool.Get();
  // The address is remembered to prove that the second Get returns the same process and not a new
  // one, for which a clock at zero would be no surprise.
  TransformScaleProcess* kept = scale.get();
  scale->SetInfo(&object, glm::vec3{1.0f}, glm::vec3{2.0f}, 1.0f, 0.0f, nullptr, nullptr);
  // Driven by hand, without a manager, so that the process goes back to the pool in the middle of
  // its run and not after its end.
  scale->Start();
  scale->Update(0.5f);
  ASSERT_FLOAT_EQ(scale->t(), 0.5f);

  // The ownership moves into the pool, and scale is empty until the next Get fills it again.
  pool.Free(std::move(scale));
  scale = pool.Get();

  ASSERT_EQ(scale.get(), kept);
  // Read before SetInfo is called again, so it is the trip through the pool that sets the clock
  // back from 0.5 to 0.
  EXPECT_FLOAT_EQ(scale->t(), 0.0f);
  int completed = 0;
  // The new values differ from those of the first run, so anything left over from it would show:
  // halfway from 2 to 4 is 3, whereas the old values would give 1.5.
  scale->SetInfo(&object, glm::vec3{2.0f}, glm::vec3{4.0f}, 1.0f, 0.0f, nullptr,
                 [&] { ++completed; });
  // The pool keeps ownership; the manager only borrows the process while it runs
  manager_.LaunchProcess(std::shared_ptr<Process>(scale.get(), [](Process*) {}));
  manager_.UpdateProcesses(0.5f);
  ExpectVectorNear(object.localScale(), glm::vec3{3.0f});
  manager_.UpdateProcesses(0.5f);
  ExpectVectorNear(object.localScale(), glm::vec3{4.0f});
  // One completion for the second run. The first one was broken off and had no callback to bring
  // along.
  EXPECT_EQ(completed, 1);
}

}  // namespace process_library_test
