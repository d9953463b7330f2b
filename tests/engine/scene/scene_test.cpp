// Tests for scenes by build index: loading at once and asynchronously, single and additive,
// objects that survive loads, unloading, and bad build entries. Content: tests/content/engine.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/world.h"
#include "tests/engine/scene/recorder.h"

namespace engine {
namespace {

using test::Joined;
using test::Labels;
using test::Recorder;
using test::Spawn;
using test::TakeJournal;
using Calls = std::vector<std::string>;

// Positions in the build list of the test content. Entries 2 and 3 of the same list exist but
// cannot be loaded as scenes, and 4 lies past its end; the bad entry test depends on that layout.
constexpr int kSceneA = 0;
constexpr int kSceneB = 1;

// Awake and OnEnable come as a pair for one object before the next object wakes, so this is not a
// pass of Awakes followed by a pass of OnEnables.
const Calls kSceneAWakes = {"A1.Awake", "A1.OnEnable", "A2Child.Awake", "A2Child.OnEnable"};
// Teardown is paired the same way: A1 is disabled and destroyed before A2Child is disabled.
const Calls kSceneADies = {"A1.OnDisable", "A1.OnDestroy", "A2Child.OnDisable",
                           "A2Child.OnDestroy"};
// B2's recorder runs early, although B1 comes first in the file
const Calls kSceneBWakes = {"Early.Awake", "Early.OnEnable", "B1.Awake", "B1.OnEnable"};

class SceneTest : public ::testing::Test {
 protected:
  // Content names its components by these strings, so both must be registered before a test loads
  // a scene. The journal is static and outlives the fixture, so entries left by an earlier test in
  // the same process are dropped here.
  SceneTest() {
    world.types().Register<Recorder>("Recorder");
    world.types().Register<test::OrderedRecorder<-5000>>("EarlyRecorder");
    test::Journal().clear();
  }

  SceneManager& scenes() { return world.scenes(); }
  // Runs one frame and empties the journal. Calls recorded before the step and not yet taken come
  // back too, which is why tests take the journal before the frame they want to check.
  Calls StepAndTake() {
    world.Step(0.02f);
    return TakeJournal();
  }
  std::vector<std::string> Found() { return Labels(world.FindObjectsOfType<Recorder>()); }

  // Declared before the world, so it is built first and destroyed last and can hear what the world
  // logs in between.
  LogCapture capture;
  World world{WorldSettings{CREW_ESCAPE_TEST_CONTENT_DIR "/engine", {}}};
};

TEST_F(SceneTest, LoadSceneByBuildIndexBuildsAndWakesItsObjects) {
  Scene* scene = scenes().LoadScene(kSceneA);
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->name, "SceneA");
  EXPECT_EQ(scene->buildIndex, kSceneA);
  EXPECT_TRUE(scene->isLoaded);
  EXPECT_EQ(&scenes().activeScene(), scene);
  EXPECT_EQ(scenes().GetSceneByName("SceneA"), scene);
  EXPECT_EQ(scenes().sceneCount(), 1);
  EXPECT_EQ(TakeJournal(), kSceneAWakes);
  EXPECT_EQ(Found(), (Calls{"A1", "A2Child"}));
  // Start waits for the first step after the load. Within a frame each phase runs over both
  // objects before the next phase begins.
  EXPECT_EQ(StepAndTake(), (Calls{"A1.Start", "A2Child.Start", "A1.Update", "A2Child.Update",
                                  "A1.LateUpdate", "A2Child.LateUpdate"}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

// Keeper is marked directly, while Adopted survives only through its new parent: moving below
// Keeper takes it out of scene A and into the scene of survivors.
TEST_F(SceneTest, SingleLoadReplacesTheSceneButKeepsWhatSurvivesLoads) {
  scenes().LoadScene(kSceneA);
  Recorder& keeper = Spawn(world, "Keeper");
  world.DontDestroyOnLoad(keeper.gameObject());
  // Made in scene A, then handed to the survivor
  Recorder& adopted = Spawn(world, "Adopted");
  adopted.transform().SetParent(&keeper.transform());
  // Lets both survivors have their Start now, so a Start seen after the load can only belong to
  // scene B.
  world.Step(0.02f);
  TakeJournal();

  Scene* b = scenes().LoadScene(kSceneB, LoadSceneMode::Single);
  ASSERT_NE(b, nullptr);
  // Scene A is torn down completely before scene B wakes, and neither survivor gets a call from
  // the load.
  EXPECT_EQ(TakeJournal(), Joined(kSceneADies, kSceneBWakes));
  EXPECT_EQ(scenes().sceneCount(), 1);
  EXPECT_EQ(scenes().GetSceneByBuildIndex(kSceneA), nullptr);
  EXPECT_EQ(&scenes().activeScene(), b);
  EXPECT_EQ(keeper.gameObject().scene(), &scenes().dontDestroyOnLoadScene());
  EXPECT_EQ(adopted.gameObject().scene(), &scenes().dontDestroyOnLoadScene());
  // The search order differs from the call order: Early is found last here, yet its execution
  // order of -5000 puts it first in the frame below.
  EXPECT_EQ(Found(), (Calls{"Keeper", "Adopted", "B1", "Early"}));
  EXPECT_EQ(StepAndTake(), (Calls{"Early.Start", "B1.Start", "Early.Update", "Keeper.Update",
                                  "Adopted.Update", "B1.Update", "Early.LateUpdate",
                                  "Keeper.LateUpdate", "Adopted.LateUpdate", "B1.LateUpdate"}));
}

TEST_F(SceneTest, AsyncLoadHeldBackWaitsAtNinetyPercentThenActivatesOnALaterFrame) {
  scenes().LoadScene(kSceneA);
  world.Step(0.02f);
  TakeJournal();
  const Calls kSceneAFrame = {"A1.Update", "A2Child.Update", "A1.LateUpdate", "A2Child.LateUpdate"};

  std::shared_ptr<AsyncOperation> operation =
      scenes().LoadSceneAsync(kSceneB, LoadSceneMode::Additive);
  ASSERT_NE(operation, nullptr);
  // Set before the first step, since that step would otherwise be free to activate the scene.
  operation->allowSceneActivation = false;
  operation->completed = [] { test::Journal().push_back("completed"); };
  EXPECT_FLOAT_EQ(operation->progress(), 0.0f);
  // Several frames show that the wait is stable: progress stays at 0.9 and scene B cannot be
  // looked up until it is activated.
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    EXPECT_EQ(StepAndTake(), kSceneAFrame);
    EXPECT_FLOAT_EQ(operation->progress(), 0.9f);
    EXPECT_FALSE(operation->isDone());
    EXPECT_EQ(scenes().GetSceneByBuildIndex(kSceneB), nullptr);
  }

  operation->allowSceneActivation = true;
  EXPECT_FALSE(operation->isDone()) << "activation waits for the next frame";
  // Activation comes at the head of the frame: the new objects wake, the callback runs, and then
  // they take part in the Start, Update and LateUpdate of that same frame.
  EXPECT_EQ(StepAndTake(),
            Joined(kSceneBWakes, {"completed", "Early.Start", "B1.Start", "Early.Update",
                                  "A1.Update", "A2Child.Update", "B1.Update", "Early.LateUpdate",
                                  "A1.LateUpdate", "A2Child.LateUpdate", "B1.LateUpdate"}));
  EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
  EXPECT_TRUE(operation->isDone());
  EXPECT_EQ(scenes().sceneCount(), 2);
  ASSERT_NE(scenes().GetSceneByBuildIndex(kSceneB), nullptr);
  EXPECT_EQ(scenes().activeScene().name, "SceneA") << "an additive load keeps the active scene";
  EXPECT_EQ(StepAndTake(),
            (Calls{"Early.Update", "A1.Update", "A2Child.Update", "B1.Update", "Early.LateUpdate",
                   "A1.LateUpdate", "A2Child.LateUpdate", "B1.LateUpdate"}))
      << "the operation completes once";
}

// A load that cannot happen is reported and leaves the loaded scene as it was
TEST_F(SceneTest, BadBuildEntryIsAnErrorAndChangesNothing) {
  struct Case {
    const char* name;
    int buildIndex;
    std::string logged;
  };
  const std::string dir = CREW_ESCAPE_TEST_CONTENT_DIR "/engine/";
  const Case cases[] = {
      {"negative index", -1, dir + "BuildSettings.json: BuildSettings: Scene with build index -1"},
      {"index past the list", 4,
       dir + "BuildSettings.json: BuildSettings: Scene with build index 4"},
      {"no such content", 2, "NoSuchScene"},
      {"an object template", 3, dir + "NotAScene.json: 'NotAScene' is an object template"},
  };
  scenes().LoadScene(kSceneA);
  world.Step(0.02f);
  TakeJournal();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    capture.Clear();
    EXPECT_EQ(scenes().LoadScene(c.buildIndex), nullptr);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));

    capture.Clear();
    // A failed asynchronous load still gives an operation, and it must finish, so code waiting on
    // isDone does not hang.
    auto operation = scenes().LoadSceneAsync(c.buildIndex);
    world.Step(0.02f);
    world.Step(0.02f);
    EXPECT_TRUE(operation->isDone());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, c.logged));

    EXPECT_EQ(scenes().sceneCount(), 1);
    EXPECT_EQ(scenes().activeScene().name, "SceneA");
    EXPECT_EQ(Found(), (Calls{"A1", "A2Child"}));
    // The two steps above have recorded ordinary updates, so the journal is not empty; the absence
    // of A1's OnDestroy shows that scene A was left alone.
    Calls journal = TakeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "A1.OnDestroy"), 0);
  }
}

TEST_F(SceneTest, UnloadSceneDestroysOnlyItsObjects) {
  scenes().LoadScene(kSceneA);
  scenes().LoadScene(kSceneB, LoadSceneMode::Additive);
  // Objects are found in load order, so the front one is A1. The reference must turn false once
  // its target is destroyed.
  Ref<Recorder> a1(world.FindObjectsOfType<Recorder>().front());
  TakeJournal();

  Scene* a = scenes().GetSceneByBuildIndex(kSceneA);
  ASSERT_NE(a, nullptr);
  scenes().UnloadScene(*a);
  EXPECT_EQ(TakeJournal(), kSceneADies);
  EXPECT_FALSE(a1);
  EXPECT_EQ(scenes().sceneCount(), 1);
  EXPECT_EQ(scenes().GetSceneByBuildIndex(kSceneA), nullptr);
  // Scene A was the active scene, because an additive load does not change it. Unloading it hands
  // that role to the remaining scene.
  EXPECT_EQ(&scenes().activeScene(), scenes().GetSceneByBuildIndex(kSceneB));
  EXPECT_EQ(Found(), (Calls{"B1", "Early"}));
}

}  // namespace
}  // namespace engine
