// Tests for routines started on components: where in the frame they resume, what each wait
// waits for, nesting, stopping, and failures.
#include "engine/scene/coroutine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/world.h"
#include "tests/engine/scene/recorder.h"

namespace engine {
namespace {

using test::Journal;
using test::Recorder;
using test::Spawn;
using test::TakeJournal;
using Calls = std::vector<std::string>;

// A quarter of a second is exact in binary, so frame times add up without rounding: two frames
// make exactly 0.5 s, which lets the timed waits be tested for the precise frame they end on.
constexpr float kFrame = 0.25f;

// Notes in the journal when the routine's frame is freed, however the routine ended
struct ReleaseNote {
  std::string text;
  // A local of a routine lives in the routine's frame, so this runs on a normal end, on an
  // exception and when a suspended routine is discarded. Create notes in place, as the routines
  // here do; a copy would write a second entry when it dies.
  ~ReleaseNote() { Journal().push_back(text); }
};

// The arguments are taken by value because the routine outlives the call that made it. References
// to the callers' temporaries would dangle once the routine had suspended.
template <class Wait>
Routine Around(std::string before, Wait wait, std::string after) {
  Journal().push_back(before);
  co_await wait;
  Journal().push_back(after);
}

// The loop has no exit, so the "released" entry appears when something outside ends the routine.
// Otherwise it writes its name once on starting and once per resume.
Routine Ticker(std::string name) {
  ReleaseNote note{name + " released"};
  while (true) {
    Journal().push_back(name);
    co_await NextFrame{};
  }
}

// With zero frames the loop body is skipped and the routine runs to its end without suspending,
// which is the edge case for a caller awaiting it.
Routine Child(int frames) {
  Journal().push_back("child begins");
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  Journal().push_back("child ends");
}

// With framesBefore at 0 the child is awaited while StartCoroutine is still running; with 1 it is
// awaited from inside a frame's resume. Both routes have to hand control back to the caller in the
// same way.
Routine Parent(int framesBefore, int childFrames) {
  for (int i = 0; i < framesBefore; ++i) co_await NextFrame{};
  Journal().push_back("parent awaits");
  co_await Child(childFrames);
  Journal().push_back("parent resumes");
}

class CoroutineTest : public ::testing::Test {
 protected:
  // The journal is shared between tests rather than owned by the fixture, so entries left by an
  // earlier test have to be dropped here.
  void SetUp() override { Journal().clear(); }

  // Returns everything written since the last take, not just this frame's entries. Take the
  // journal first if earlier calls may have written to it.
  Calls StepAndTake() {
    world.Step(kFrame);
    return TakeJournal();
  }

  LogCapture capture;
  // Has to stay above host, whose initializer creates an object in it; members are initialized in
  // declaration order.
  World world;
  // Silent, so the journal holds only what the routines write
  Component& host = world.CreateGameObject("Host").AddComponent<Component>();
};

TEST_F(CoroutineTest, RoutineRunsAtOnceUntilItsFirstWaitAndResumesBetweenUpdateAndLateUpdate) {
  Recorder& recorder = host.gameObject().AddComponent<Recorder>();
  // Uses up the recorder's waking, start and first update, so that the frame checked below holds
  // nothing but the recurring hooks.
  world.Step(kFrame);
  TakeJournal();

  recorder.StartCoroutine(Around("before", NextFrame{}, "after"));
  // StartCoroutine runs the body itself up to the first co_await, so "before" is there without any
  // step.
  EXPECT_EQ(TakeJournal(), Calls{"before"});
  EXPECT_EQ(StepAndTake(), (Calls{"Host.Update", "after", "Host.LateUpdate"}));
}

TEST_F(CoroutineTest, EndOfFrameResumesAfterLateUpdateAndBeforeDestructions) {
  Recorder& first = Spawn(world, "First");
  Recorder& victim = Spawn(world, "Victim");
  world.Step(kFrame);
  TakeJournal();
  // Both the wait and the destruction are requested in the same Update. The expected list then
  // fixes their order at the end of the frame: the routine resumes after the last LateUpdate, and
  // the victim gets its OnDisable and OnDestroy after that.
  first.on["Update"] = [&] {
    first.StartCoroutine(Around("started", WaitForEndOfFrame{}, "end of frame"));
    world.Destroy(&victim.gameObject());
    first.on.erase("Update");
  };

  EXPECT_EQ(StepAndTake(),
            (Calls{"First.Update", "started", "Victim.Update", "First.LateUpdate",
                   "Victim.LateUpdate", "end of frame", "Victim.OnDisable", "Victim.OnDestroy"}));
}

TEST_F(CoroutineTest, EachWaitEndsOnItsFrame) {
  struct Case {
    const char* name;
    float timeScale;
    // A factory rather than a finished routine, because each case runs in its own world and the
    // condition case needs that world's clock.
    std::function<Routine(World&)> make;
    // -1: at once, without waiting; 0: still waiting after kMaxFrames
    int resumesOnFrame;
  };
  // Twice the longest wait expected below, which is 4 frames, so a wait still pending after this
  // many is taken as not ending.
  constexpr int kMaxFrames = 8;
  // The expected frames follow from kFrame. Waiting 0.5 game seconds takes 0.5 / 0.25 = 2 frames
  // at normal speed and 0.5 / (0.25 * 0.5) = 4 at half speed, and does not end at scale 0. Real
  // seconds ignore the scale and take 2 frames in both of their cases.
  const Case cases[] = {
      {"next frame", 1.0f, [](World&) { return Around("", NextFrame{}, "resumed"); }, 1},
      {"game seconds", 1.0f, [](World&) { return Around("", WaitForSeconds{0.5}, "resumed"); }, 2},
      {"game seconds at half speed", 0.5f,
       [](World&) { return Around("", WaitForSeconds{0.5}, "resumed"); }, 4},
      {"game seconds while paused", 0.0f,
       [](World&) { return Around("", WaitForSeconds{0.5}, "resumed"); }, 0},
      {"real seconds at half speed", 0.5f,
       [](World&) { return Around("", WaitForSecondsRealtime{0.5}, "resumed"); }, 2},
      {"real seconds while paused", 0.0f,
       [](World&) { return Around("", WaitForSecondsRealtime{0.5}, "resumed"); }, 2},
      {"condition", 1.0f,
       [](World& world) {
         // Read when the routine is made and copied into the condition, which is checked long
         // after this function has returned. The condition then holds on the third frame from
         // here.
         long long start = world.time().frameCount;
         return Around("",
                       WaitUntil{[&world, start] { return world.time().frameCount >= start + 3; }},
                       "resumed");
       },
       3},
      {"condition already true", 1.0f,
       [](World&) { return Around("", WaitUntil{[] { return true; }}, "resumed"); }, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    local.time().timeScale = c.timeScale;
    Component& owner = local.CreateGameObject("Owner").AddComponent<Component>();
    Journal().clear();
    owner.StartCoroutine(c.make(local));
    // A condition that already holds resumes inside StartCoroutine and gives -1, which also skips
    // the loop below. 0 means still waiting and lets the loop count frames.
    int resumedOn = std::count(Journal().begin(), Journal().end(), "resumed") ? -1 : 0;
    for (int frame = 1; frame <= kMaxFrames && resumedOn == 0; ++frame) {
      local.Step(kFrame);
      if (std::count(Journal().begin(), Journal().end(), "resumed")) resumedOn = frame;
    }
    EXPECT_EQ(resumedOn, c.resumesOnFrame);
  }
}

// Awaiting a routine works like a call: the caller goes on as soon as the child ends
TEST_F(CoroutineTest, AwaitingAChildResumesTheCallerWhenTheChildEnds) {
  struct Case {
    const char* name;
    int framesBefore;
    int childFrames;
    // Journal at the start, then after each frame
    std::vector<Calls> expected;
  };
  // In each case "parent resumes" stands in the same group as "child ends", so the hand-back costs
  // no extra frame. With one frame before and a child of one frame, the groups are: nothing, then
  // the await and the child's start, then both endings.
  const Case cases[] = {
      {"child waits a frame",
       0,
       1,
       {{"parent awaits", "child begins"}, {"child ends", "parent resumes"}, {}}},
      {"caller resumed earlier",
       1,
       1,
       {{}, {"parent awaits", "child begins"}, {"child ends", "parent resumes"}}},
      {"child never waits",
       0,
       0,
       {{"parent awaits", "child begins", "child ends", "parent resumes"}, {}, {}}},
      {"child never waits, caller resumed earlier",
       1,
       0,
       {{}, {"parent awaits", "child begins", "child ends", "parent resumes"}, {}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Calls> frames;
    host.StartCoroutine(Parent(c.framesBefore, c.childFrames));
    frames.push_back(TakeJournal());
    // The first entry was taken right after StartCoroutine, so a case with three expected groups
    // steps the world twice.
    for (size_t frame = 1; frame < c.expected.size(); ++frame) frames.push_back(StepAndTake());
    EXPECT_EQ(frames, c.expected);
    // Neither the parent nor the awaited child may stay registered. The cases share one world, so
    // a leftover routine would also disturb the next case.
    EXPECT_EQ(world.coroutines().Count(), 0);
  }
}

// Disabling the component leaves its routine running, whereas destroying the component ends it, as
// deactivating or destroying the object does.
TEST_F(CoroutineTest, RoutinesEndWithTheirObjectButNotWithTheirComponent) {
  struct Case {
    const char* name;
    std::function<void(World&, Component&)> act;
    Calls expected;
  };
  // The deferred Destroy lets the routine resume once more before the frame ends, hence "tick" and
  // then "tick released". The immediate calls and the deactivation release it with no further
  // tick, and the disabled component ticks once in each of the two steps.
  const Case cases[] = {
      {"deactivated",
       [](World&, Component& owner) { owner.gameObject().SetActive(false); },
       {"tick released"}},
      {"destroyed",
       [](World& world, Component& owner) { world.Destroy(&owner.gameObject()); },
       {"tick", "tick released"}},
      {"destroyed at once",
       [](World& world, Component& owner) { world.DestroyImmediate(&owner.gameObject()); },
       {"tick released"}},
      {"component destroyed",
       [](World& world, Component& owner) { world.DestroyImmediate(&owner); },
       {"tick released"}},
      {"component disabled",
       [](World&, Component& owner) { owner.SetEnabled(false); },
       {"tick", "tick"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    Component& owner = local.CreateGameObject("Owner").AddComponent<Component>();
    // The action may destroy the object, so it is looked at afterwards through a handle that can
    // be tested, not through the plain reference.
    Ref<GameObject> object(&owner.gameObject());
    owner.StartCoroutine(Ticker("tick"));
    local.Step(kFrame);
    TakeJournal();

    c.act(local, owner);
    local.Step(kFrame);
    local.Step(kFrame);
    // Just the deactivated case gets in here: destroyed objects fail the first test, and the
    // component cases leave their object active. The extra step would show a "tick" if
    // reactivation brought the routine back.
    if (object && !object->activeSelf()) {
      object->SetActive(true);
      local.Step(kFrame);
    }
    EXPECT_EQ(TakeJournal(), c.expected) << "a reactivated object does not restart its routines";
  }
}

TEST_F(CoroutineTest, StopCoroutineEndsOnlyThatRoutine) {
  CoroutineId a = host.StartCoroutine(Ticker("A"));
  host.StartCoroutine(Ticker("B"));
  EXPECT_EQ(TakeJournal(), (Calls{"A", "B"}));

  host.StopCoroutine(a);
  // The routine has already ended, so its id matches nothing and the call has no effect. The empty
  // id on the next line is treated the same way, and B keeps running through both.
  host.StopCoroutine(a);
  host.StopCoroutine(CoroutineId{});
  EXPECT_EQ(TakeJournal(), Calls{"A released"});
  EXPECT_EQ(StepAndTake(), Calls{"B"});

  host.StopAllCoroutines();
  EXPECT_EQ(TakeJournal(), Calls{"B released"});
  EXPECT_EQ(StepAndTake(), Calls{});
}

// Takes a pointer to the id because the target has not been started when this routine is created.
// The id is read after the first wait, so the caller has to fill it in before the next step.
Routine StopAfterAFrame(Component* owner, const CoroutineId* target) {
  co_await NextFrame{};
  Journal().push_back("stopping");
  owner->StopCoroutine(*target);
}

TEST_F(CoroutineTest, RoutineStoppedByAnEarlierOneInTheSamePassDoesNotResume) {
  CoroutineId victim;
  // Started first so that it also resumes first. The victim is then stopped while the same pass
  // over the routines is under way, and its pending resume must be dropped.
  host.StartCoroutine(StopAfterAFrame(&host, &victim));
  victim = host.StartCoroutine(Ticker("victim"));
  TakeJournal();

  EXPECT_EQ(StepAndTake(), (Calls{"stopping", "victim released"}));
  EXPECT_EQ(world.coroutines().Count(), 0);
}

// With 0 frames the exception leaves the body while StartCoroutine is still running; with 1 it is
// thrown during a step.
Routine FailAfter(int frames) {
  ReleaseNote note{"failing released"};
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  throw std::runtime_error("routine broke");
}

Routine FailInCondition() {
  ReleaseNote note{"failing released"};
  // The first check returns false so that the routine really suspends; the second throws while the
  // world is stepping. The counter can be captured by reference because it lives in the suspended
  // routine's frame.
  int checks = 0;
  co_await WaitUntil{[&checks]() -> bool {
    if (++checks > 1) throw std::runtime_error("routine broke");
    return false;
  }};
}

// A failing routine is reported and ends; its owner and other routines carry on
TEST_F(CoroutineTest, FailingRoutineIsLoggedAndEndsAlone) {
  struct Case {
    const char* name;
    std::function<Routine()> make;
  };
  const Case cases[] = {
      {"before its first wait", [] { return FailAfter(0); }},
      {"after a wait", [] { return FailAfter(1); }},
      {"in its wait condition", [] { return FailInCondition(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World local;
    Recorder& owner = Spawn(local, "Owner");
    capture.Clear();
    owner.StartCoroutine(Ticker("other"));
    owner.StartCoroutine(c.make());
    local.Step(kFrame);
    local.Step(kFrame);
    // Entries are counted instead of compared as a list, because the moment of failure, and so the
    // order, differs between the cases.
    Calls journal = TakeJournal();

    EXPECT_EQ(std::count(journal.begin(), journal.end(), "failing released"), 1);
    // One entry from the start and one from each of the two steps, so the failure next to it cost
    // this routine no resume.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "other"), 3);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "Owner.Update"), 2);
    // Exactly one report over two steps shows that the failed routine is gone and is not tried
    // again each frame.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "routine broke"));
  }
}

TEST_F(CoroutineTest, StartingOnAnInactiveObjectIsAnErrorAndRunsNothing) {
  host.gameObject().SetActive(false);
  CoroutineId id = host.StartCoroutine(Around("ran", NextFrame{}, "resumed"));
  EXPECT_FALSE(id);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "inactive"));

  host.gameObject().SetActive(true);
  world.Step(kFrame);
  // Not even "ran" appears: the refused routine did not execute its first part and was not kept
  // for when the object becomes active again.
  EXPECT_EQ(TakeJournal(), Calls{});
  EXPECT_EQ(world.coroutines().Count(), 0);
}

}  // namespace
}  // namespace engine
