// Tests for the component lifecycle the game relies on: wake order, first frames, activation,
// enabling, components added mid-frame, lookups, application messages and failing callbacks.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/world.h"
#include "tests/engine/scene/recorder.h"

namespace engine {
namespace {

using test::Labels;
using test::OrderedRecorder;
using test::Recorder;
using test::Spawn;
using test::TakeJournal;
using Calls = std::vector<std::string>;

// Hooks that a call triggers directly, such as OnEnable from SetEnabled, are read with TakeJournal
// right after it. Hooks that belong to a frame are read with StepAndTake, so the tests show which
// of the two a hook waits for.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { test::Journal().clear(); }

  // One frame's calls
  Calls StepAndTake() {
    world.Step(0.02f);
    return TakeJournal();
  }

  LogCapture capture;
  World world;
};

TEST_F(LifecycleTest, NewComponentWakesAtOnceAndStartsBeforeItsFirstUpdate) {
  Spawn(world, "A");
  // Both hooks have run before Spawn returns. Start is missing because it waits for the next step.
  EXPECT_EQ(TakeJournal(), (Calls{"A.Awake", "A.OnEnable"}));
  EXPECT_EQ(StepAndTake(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
  EXPECT_EQ(StepAndTake(), (Calls{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, BatchWakesByExecutionOrderThenCreationOrder) {
  {
    // While a scope is open, new components are held back. They wake together when the outermost
    // one closes, which makes sorting by execution order possible.
    World::BuildScope outer(world);
    GameObject& plain = Spawn(world, "Plain").gameObject();
    // Config is a child of Plain but wakes before it: execution order decides, and the position in
    // the hierarchy does not.
    Spawn<OrderedRecorder<-4999>>(world, "Config", &plain.transform());
    Spawn<OrderedRecorder<-5000>>(world, "Tracking");
    {
      World::BuildScope inner(world);
      Spawn(world, "Later");
      Spawn<OrderedRecorder<-4997>>(world, "Tick");
    }
    EXPECT_EQ(test::Journal(), Calls{}) << "only the outermost scope wakes its objects";
  }
  // Sorted by order, this gives -5000, -4999, -4997 and then the two plain recorders in the order
  // they were created. Each component gets Awake and OnEnable as a pair before the next one wakes.
  EXPECT_EQ(TakeJournal(), (Calls{"Tracking.Awake", "Tracking.OnEnable", "Config.Awake",
                                  "Config.OnEnable", "Tick.Awake", "Tick.OnEnable", "Plain.Awake",
                                  "Plain.OnEnable", "Later.Awake", "Later.OnEnable"}));
  EXPECT_EQ(StepAndTake(),
            (Calls{"Tracking.Start", "Config.Start", "Tick.Start", "Plain.Start", "Later.Start",
                   "Tracking.Update", "Config.Update", "Tick.Update", "Plain.Update",
                   "Later.Update", "Tracking.LateUpdate", "Config.LateUpdate", "Tick.LateUpdate",
                   "Plain.LateUpdate", "Later.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentsOfInactiveObjectsGetNoCallsUntilActivated) {
  GameObject* root = nullptr;
  {
    // Without the scope, Root and Leaf would wake inside Spawn, before the object could be
    // deactivated.
    World::BuildScope scope(world);
    root = &Spawn(world, "Root").gameObject();
    Spawn(world, "Leaf", &root->transform());
    root->SetActive(false);
  }
  EXPECT_EQ(StepAndTake(), Calls{});
  EXPECT_EQ(StepAndTake(), Calls{});

  root->SetActive(true);
  // Waking happens inside SetActive, parent before child. The Start calls are left to the next
  // step.
  EXPECT_EQ(TakeJournal(), (Calls{"Root.Awake", "Root.OnEnable", "Leaf.Awake", "Leaf.OnEnable"}));
  EXPECT_EQ(StepAndTake(), (Calls{"Root.Start", "Leaf.Start", "Root.Update", "Leaf.Update",
                                  "Root.LateUpdate", "Leaf.LateUpdate"}));
}

TEST_F(LifecycleTest, ReactivatingAParentEnablesAgainWithoutAnotherAwakeOrStart) {
  GameObject& root = Spawn(world, "Root").gameObject();
  Spawn(world, "Leaf", &root.transform());
  GameObject& sleeper = world.CreateGameObject("Sleeper", &root.transform());
  // Deactivated before the recorder is added, so that component does not wake and has to stay
  // silent through everything that follows.
  sleeper.SetActive(false);
  sleeper.AddComponent<Recorder>();
  world.Step(0.02f);
  TakeJournal();

  root.SetActive(false);
  EXPECT_EQ(TakeJournal(), (Calls{"Root.OnDisable", "Leaf.OnDisable"}));
  // An object counts as active in the hierarchy when it and its parents are active; Sleeper fails
  // on its own flag and, at this point, on its parent's too.
  EXPECT_FALSE(sleeper.activeInHierarchy());
  EXPECT_EQ(StepAndTake(), Calls{});

  root.SetActive(true);
  EXPECT_EQ(TakeJournal(), (Calls{"Root.OnEnable", "Leaf.OnEnable"}))
      << "an object that is inactive itself stays asleep under a reactivated parent";
  EXPECT_FALSE(sleeper.activeInHierarchy());
  EXPECT_EQ(StepAndTake(),
            (Calls{"Root.Update", "Leaf.Update", "Root.LateUpdate", "Leaf.LateUpdate"}));
}

TEST_F(LifecycleTest, ReparentingUnderAnInactiveParentDeactivates) {
  GameObject& mover = Spawn(world, "Mover").gameObject();
  GameObject& shelf = world.CreateGameObject("Shelf");
  shelf.SetActive(false);
  world.Step(0.02f);
  TakeJournal();

  // Moving under an inactive parent disables the components inside the call. The object's own flag
  // stays set, which is why moving it out again below is enough to enable it.
  mover.transform().SetParent(&shelf.transform());
  EXPECT_EQ(TakeJournal(), Calls{"Mover.OnDisable"});
  EXPECT_TRUE(mover.activeSelf());
  EXPECT_FALSE(mover.activeInHierarchy());
  EXPECT_EQ(StepAndTake(), Calls{});

  mover.transform().SetParent(nullptr);
  EXPECT_EQ(TakeJournal(), Calls{"Mover.OnEnable"});
  EXPECT_EQ(StepAndTake(), (Calls{"Mover.Update", "Mover.LateUpdate"}));
}

TEST_F(LifecycleTest, DisabledComponentIsNotStartedAndStartsOnceWhenEnabled) {
  Recorder& a = Spawn(world, "A");
  a.SetEnabled(false);
  // The component was enabled for a moment, but Start is not tied to OnEnable: it waits for a
  // frame in which the component is enabled, and none has come yet.
  EXPECT_EQ(TakeJournal(), (Calls{"A.Awake", "A.OnEnable", "A.OnDisable"}));
  EXPECT_EQ(StepAndTake(), Calls{});

  a.SetEnabled(true);
  EXPECT_EQ(TakeJournal(), Calls{"A.OnEnable"});
  EXPECT_EQ(StepAndTake(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));

  a.SetEnabled(false);
  a.SetEnabled(true);
  EXPECT_EQ(TakeJournal(), (Calls{"A.OnDisable", "A.OnEnable"}));
  // Start ran in the previous frame, so switching off and on again does not repeat it.
  EXPECT_EQ(StepAndTake(), (Calls{"A.Update", "A.LateUpdate"}));
}

// Toggling between frames must leave the component exactly as the last call says
TEST_F(LifecycleTest, ComponentToggledSeveralTimesBetweenFramesEndsInItsLastState) {
  Recorder& a = Spawn(world, "A");
  world.Step(0.02f);
  TakeJournal();

  a.SetEnabled(false);
  a.SetEnabled(true);
  a.SetEnabled(false);
  // Each toggle runs its hook at once, and none of them cancel out. The step after it must follow
  // the last state, which is off.
  EXPECT_EQ(TakeJournal(), (Calls{"A.OnDisable", "A.OnEnable", "A.OnDisable"}));
  EXPECT_EQ(StepAndTake(), Calls{});

  a.SetEnabled(true);
  a.SetEnabled(false);
  a.SetEnabled(true);
  TakeJournal();
  // Enabled twice since the last frame, yet one Update is expected: the component must not end up
  // listed twice for its frame calls.
  EXPECT_EQ(StepAndTake(), (Calls{"A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentDisabledBeforeWakingIsAwokenButNotEnabled) {
  Recorder* a = nullptr;
  {
    World::BuildScope scope(world);
    a = &Spawn(world, "A");
    a->SetEnabled(false);
  }
  // Awake depends on the object being active, not on the component being enabled, so it runs here
  // while OnEnable is held back until SetEnabled(true).
  EXPECT_EQ(TakeJournal(), Calls{"A.Awake"});
  EXPECT_EQ(StepAndTake(), Calls{});
  a->SetEnabled(true);
  EXPECT_EQ(TakeJournal(), Calls{"A.OnEnable"});
  EXPECT_EQ(StepAndTake(), (Calls{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsBeforeTheNextUpdate) {
  Recorder& a = Spawn(world, "A");
  a.on["Update"] = [&a] {
    a.gameObject().AddComponent<Recorder>("B");
    // Makes the hook run once; otherwise another B would be added in every frame.
    a.on.erase("Update");
  };
  TakeJournal();

  // B wakes in the middle of A's Update but gets no LateUpdate in this frame, because it has not
  // started. In the next frame its Start comes before all the updates.
  EXPECT_EQ(StepAndTake(), (Calls{"A.Start", "A.Update", "B.Awake", "B.OnEnable", "A.LateUpdate"}));
  EXPECT_EQ(StepAndTake(),
            (Calls{"B.Start", "A.Update", "B.Update", "A.LateUpdate", "B.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivityChangedInsideABuildScopeStillReachesLiveComponents) {
  GameObject& shown = Spawn(world, "Shown").gameObject();
  GameObject& hidden = Spawn(world, "Hidden").gameObject();
  // Hidden is awake but switched off before its first frame, so it still has its Start ahead of it
  // when it is shown again.
  hidden.SetActive(false);
  world.Step(0.02f);
  TakeJournal();

  {
    // The scope holds back the waking of new components. These two are already awake, and their
    // change of activity must not get lost when it closes.
    World::BuildScope scope(world);
    shown.SetActive(false);
    hidden.SetActive(true);
  }
  EXPECT_EQ(TakeJournal(), (Calls{"Shown.OnDisable", "Hidden.OnEnable"}));
  EXPECT_EQ(StepAndTake(), (Calls{"Hidden.Start", "Hidden.Update", "Hidden.LateUpdate"}));
}

TEST_F(LifecycleTest, FindObjectsOfTypeSkipsInactiveObjectsUnlessAsked) {
  Spawn(world, "Active");
  Spawn<OrderedRecorder<7>>(world, "Marked");
  GameObject& hidden = world.CreateGameObject("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>();
  // This object is active itself but sits under an inactive parent, so the default search has to
  // leave it out as well.
  Spawn(world, "UnderHidden", &hidden.transform());
  GameObject& gone = Spawn(world, "Gone").gameObject();
  world.DestroyImmediate(&gone);

  // Marked is found through its base type here, while the last search for the derived type finds
  // it alone. The destroyed object is missing even when inactive ones are asked for.
  EXPECT_EQ(Labels(world.FindObjectsOfType<Recorder>()), (Calls{"Active", "Marked"}));
  EXPECT_EQ(Labels(world.FindObjectsOfType<Recorder>(true)),
            (Calls{"Active", "Marked", "Hidden", "UnderHidden"}));
  EXPECT_EQ(Labels(world.FindObjectsOfType<OrderedRecorder<7>>()), Calls{"Marked"});
}

TEST_F(LifecycleTest, ApplicationMessagesReachLiveComponentsOnly) {
  Spawn(world, "Live");
  GameObject& hidden = world.CreateGameObject("Hidden");
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>();
  GameObject& gone = Spawn(world, "Gone").gameObject();
  world.DestroyImmediate(&gone);
  world.Step(0.02f);
  TakeJournal();

  world.SendApplicationPause(true);
  world.SendApplicationPause(false);
  world.SendApplicationQuit();
  // Hidden has not woken and Gone is destroyed, so both stay silent. Pausing and resuming are the
  // same message with a different flag.
  EXPECT_EQ(TakeJournal(), (Calls{"Live.OnApplicationPause(true)", "Live.OnApplicationPause(false)",
                                  "Live.OnApplicationQuit"}));
}

// A hook that throws is reported and changes nothing for the other components or later hooks
TEST_F(LifecycleTest, ThrowingHookIsLoggedAndEveryoneElseCarriesOn) {
  for (const char* hook : {"Awake", "OnEnable", "Start", "Update", "LateUpdate"}) {
    SCOPED_TRACE(hook);
    World local;
    capture.Clear();
    {
      // Holds back the waking until the throwing hook is installed; otherwise Awake and OnEnable
      // would run before they could fail.
      World::BuildScope scope(local);
      Recorder& first = Spawn(local, "First");
      first.on[hook] = [] { throw std::runtime_error("First broke"); };
      Spawn(local, "Second");
    }
    local.Step(0.02f);
    local.Step(0.02f);
    // The same list holds for all five hooks, because the entry is written before the hook throws.
    // A failing Awake does not prevent OnEnable, and a failing Start is not repeated in the second
    // frame.
    EXPECT_EQ(TakeJournal(),
              (Calls{"First.Awake", "First.OnEnable", "Second.Awake", "Second.OnEnable",
                     "First.Start", "Second.Start", "First.Update", "Second.Update",
                     "First.LateUpdate", "Second.LateUpdate", "First.Update", "Second.Update",
                     "First.LateUpdate", "Second.LateUpdate"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "First broke"));
  }
}

}  // namespace
}  // namespace engine
