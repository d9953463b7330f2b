// Tests for destroying objects and components: when it takes effect, which hooks run, and what
// handles to the dead see.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/object.h"
#include "engine/world.h"
#include "tests/engine/scene/recorder.h"

namespace engine {
namespace {

using test::Joined;
using test::Recorder;
using test::Spawn;
using test::TakeJournal;
using Calls = std::vector<std::string>;

// The tests compare the exact order of hooks in the journal. A test that cares about steady frames
// first calls Settle, so that waking and start entries do not show up in its expected lists.
class DestructionTest : public ::testing::Test {
 protected:
  void SetUp() override { test::Journal().clear(); }

  Calls StepAndTake() {
    world.Step(0.02f);
    return TakeJournal();
  }
  // Everything started and the journal emptied
  void Settle() {
    // One full frame is needed because components wake when added but get their Start in the next
    // step.
    world.Step(0.02f);
    TakeJournal();
  }

  LogCapture capture;
  World world;
};

TEST_F(DestructionTest, DestroyWaitsForTheEndOfTheFrame) {
  Recorder& victim = Spawn(world, "Victim");
  // Execution order -1 puts the killer ahead of the victim although it was created later. The
  // destroy request therefore comes before the victim's Update, and the frame shows that the
  // victim still gets its Update and LateUpdate.
  Recorder& killer = Spawn<test::OrderedRecorder<-1>>(world, "Killer");
  Ref<GameObject> handle(&victim.gameObject());
  killer.on["LateUpdate"] = [&] {
    test::Journal().push_back(handle ? "still alive" : "already dead");
  };
  Settle();

  // Installed after Settle, so the request is made in the frame that is checked and not in the
  // warm-up frame.
  killer.on["Update"] = [&] { world.Destroy(handle.get()); };
  EXPECT_EQ(StepAndTake(),
            (Calls{"Killer.Update", "Victim.Update", "Killer.LateUpdate", "still alive",
                   "Victim.LateUpdate", "Victim.OnDisable", "Victim.OnDestroy"}));
  EXPECT_FALSE(handle);
  killer.on.erase("Update");
  EXPECT_EQ(StepAndTake(), (Calls{"Killer.Update", "Killer.LateUpdate", "already dead"}));
}

// Children go with their parent, all OnDisables before any OnDestroy; the parent's parent stays
TEST_F(DestructionTest, DestroyTakesTheSubtreeInBothModes) {
  // The same order is expected in both modes. Just the moment differs: inside the call for
  // DestroyImmediate, after the last LateUpdate for Destroy.
  const Calls kDying = {"A.OnDisable", "B.OnDisable", "A.OnDestroy", "B.OnDestroy"};
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    World local;
    Recorder& keeper = Spawn(local, "Keeper");
    Recorder& a = Spawn(local, "A", &keeper.transform());
    Recorder& b = Spawn(local, "B", &a.transform());
    // The object, its component and its transform are tracked separately, because a handle to any
    // of them has to expire when the parent is destroyed.
    Ref<GameObject> aObject(&a.gameObject()), bObject(&b.gameObject());
    Ref<Recorder> bComponent(&b);
    Ref<Transform> bTransform(&b.transform());
    local.Step(0.02f);
    TakeJournal();

    if (immediate) {
      local.DestroyImmediate(aObject.get());
      EXPECT_EQ(TakeJournal(), kDying);
    } else {
      local.Destroy(aObject.get());
      EXPECT_TRUE(aObject) << "alive until the frame ends";
      local.Step(0.02f);
      // The dying objects still take part in the whole frame, so its ordinary calls come first and
      // the destruction hooks follow.
      EXPECT_EQ(TakeJournal(), Joined({"Keeper.Update", "A.Update", "B.Update", "Keeper.LateUpdate",
                                       "A.LateUpdate", "B.LateUpdate"},
                                      kDying));
    }
    EXPECT_FALSE(aObject);
    EXPECT_FALSE(bObject);
    EXPECT_FALSE(bComponent);
    EXPECT_FALSE(bTransform);
    // The surviving parent must let go of the dead child, or its child list would point at an
    // object that is gone.
    EXPECT_EQ(keeper.transform().childCount(), 0u);
    local.Step(0.02f);
    EXPECT_EQ(TakeJournal(), (Calls{"Keeper.Update", "Keeper.LateUpdate"}));
  }
}

TEST_F(DestructionTest, OnlyAwokenComponentsHearOnDestroyAndOnlyEnabledOnesOnDisable) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> prepare;
    Calls expected;
  };
  // The first case gets its recorder while inactive, so it does not wake and hears nothing. The
  // other two wake and are switched off before the destruction; their OnDisable is taken from the
  // journal during preparation, which leaves OnDestroy alone.
  const Case cases[] = {
      {"inactive from creation", [](GameObject& object) { object.SetActive(false); }, {}},
      {"deactivated after waking",
       [](GameObject& object) {
         object.SetActive(false);
         object.AddComponent<Recorder>();
         object.SetActive(true);
         object.SetActive(false);
         TakeJournal();
       },
       {"X.OnDestroy"}},
      {"component disabled",
       [](GameObject& object) {
         object.AddComponent<Recorder>().SetEnabled(false);
         TakeJournal();
       },
       {"X.OnDestroy"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& object = world.CreateGameObject("X");
    c.prepare(object);
    // Adds the recorder for the case that only deactivated its object. The transform is not listed
    // in components(), so a bare object counts as empty here.
    if (object.components().empty()) object.AddComponent<Recorder>();
    world.DestroyImmediate(&object);
    EXPECT_EQ(TakeJournal(), c.expected);
  }
}

TEST_F(DestructionTest, ObjectMayDestroyItselfFromItsOwnUpdate) {
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "DestroyImmediate" : "Destroy");
    World local;
    Recorder& self = Spawn(local, "Self");
    Spawn(local, "Other");
    local.Step(0.02f);
    TakeJournal();
    // Set after the first step, so the object is already started and destroys itself in the middle
    // of an ordinary frame.
    self.on["Update"] = [&local, &self, immediate] {
      if (immediate) {
        local.DestroyImmediate(&self.gameObject());
      } else {
        local.Destroy(&self.gameObject());
      }
    };

    local.Step(0.02f);
    // In immediate mode both destruction hooks run inside Self's Update, so its LateUpdate is lost
    // while Other still gets both of its calls. In deferred mode Self finishes the frame first.
    EXPECT_EQ(TakeJournal(), immediate
                                 ? (Calls{"Self.Update", "Self.OnDisable", "Self.OnDestroy",
                                          "Other.Update", "Other.LateUpdate"})
                                 : (Calls{"Self.Update", "Other.Update", "Self.LateUpdate",
                                          "Other.LateUpdate", "Self.OnDisable", "Self.OnDestroy"}));
    local.Step(0.02f);
    EXPECT_EQ(TakeJournal(), (Calls{"Other.Update", "Other.LateUpdate"}));
  }
}

TEST_F(DestructionTest, DestroyingAComponentLeavesItsObjectAndSiblings) {
  GameObject& object = world.CreateGameObject("Holder");
  // Both recorders sit on one object, so they need labels of their own to be told apart in the
  // journal.
  object.AddComponent<Recorder>("First");
  auto& second = object.AddComponent<Recorder>("Second");
  Ref<Recorder> secondHandle(&second);
  Settle();

  world.Destroy(&second);
  EXPECT_EQ(StepAndTake(), (Calls{"First.Update", "Second.Update", "First.LateUpdate",
                                  "Second.LateUpdate", "Second.OnDisable", "Second.OnDestroy"}));
  EXPECT_FALSE(secondHandle);
  EXPECT_TRUE(object.IsAlive());
  // Asserted rather than expected, because the next check dereferences the component that has to
  // be left.
  ASSERT_EQ(object.components().size(), 1u);
  EXPECT_EQ(object.GetComponent<Recorder>()->Label(), "First");
  EXPECT_EQ(StepAndTake(), (Calls{"First.Update", "First.LateUpdate"}));
}

// A dying object's hooks may tear down the rest of it themselves
TEST_F(DestructionTest, HooksOfADyingObjectMayDestroyItsOtherComponentsAtOnce) {
  for (const char* hook : {"OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    GameObject& object = world.CreateGameObject("Holder");
    auto& first = object.AddComponent<Recorder>("First");
    auto& second = object.AddComponent<Recorder>("Second");
    object.AddComponent<Recorder>("Third");
    // From OnDisable, Second gets both of its hooks at once, before Third is even disabled. From
    // OnDestroy, all three are already disabled and Second gets just its OnDestroy. Either way the
    // outer destruction must pass over it afterwards and not call its hooks again.
    first.on[hook] = [this, &second] { world.DestroyImmediate(&second); };
    // Drops the Awake and OnEnable entries. No step has run, so there are no Start entries to
    // expect.
    TakeJournal();

    world.DestroyImmediate(&object);
    const Calls expected = std::string(hook) == "OnDisable"
                               ? Calls{"First.OnDisable", "Second.OnDisable", "Second.OnDestroy",
                                       "Third.OnDisable", "First.OnDestroy",  "Third.OnDestroy"}
                               : Calls{"First.OnDisable", "Second.OnDisable", "Third.OnDisable",
                                       "First.OnDestroy", "Second.OnDestroy", "Third.OnDestroy"};
    EXPECT_EQ(TakeJournal(), expected);
  }
}

TEST_F(DestructionTest, ComponentAddedToADyingObjectDiesWithItUnwoken) {
  Recorder& dying = Spawn(world, "Dying");
  Ref<Recorder> late;
  // Runs when the object is already being torn down. The new component must neither wake nor
  // outlive the object, and the handle makes its end visible.
  dying.on["OnDestroy"] = [&] { late = &dying.gameObject().AddComponent<Recorder>("Late"); };
  Settle();

  world.DestroyImmediate(&dying.gameObject());
  EXPECT_EQ(TakeJournal(), (Calls{"Dying.OnDisable", "Dying.OnDestroy"}));
  EXPECT_FALSE(late);
  // An empty frame shows that the late component was not left queued for a Start or an Update.
  EXPECT_EQ(StepAndTake(), Calls{});
}

TEST_F(DestructionTest, HandleToTheDeadTestsFalseAndRefusesUse) {
  Recorder& component = Spawn(world, "Gone");
  Ref<GameObject> object(&component.gameObject());
  Ref<Recorder> recorder(&component);
  Ref<Transform> transform(&component.transform());
  world.DestroyImmediate(object.get());

  EXPECT_FALSE(object);
  EXPECT_FALSE(recorder);
  EXPECT_FALSE(transform);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(recorder.get(), nullptr);
  // Testing a dead handle and calling get() are allowed and report null. Going through -> or *
  // throws instead, so a stale handle cannot be used unnoticed.
  EXPECT_THROW(object->name(), MissingReferenceError);
  EXPECT_THROW(*transform, MissingReferenceError);
  // Written out instead of using EXPECT_THROW because the message is checked as well: it has to
  // name the type the handle refers to.
  try {
    recorder->Label();
    ADD_FAILURE() << "a dead handle was dereferenced";
  } catch (const MissingReferenceError& error) {
    EXPECT_NE(std::string(error.what()).find("Recorder"), std::string::npos) << error.what();
  }
}

TEST_F(DestructionTest, UsingADeadHandleInACallbackIsLoggedNotFatal) {
  Ref<GameObject> dead(&world.CreateGameObject("Gone"));
  world.DestroyImmediate(dead.get());

  // Invoke runs a callback and turns an exception leaving it into a log entry, so the test
  // continues after the dead handle has thrown.
  World::Invoke([&] { dead->SetName("x"); });
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "has been destroyed"));

  capture.Clear();
  Recorder& user = Spawn(world, "User");
  user.on["Update"] = [&] { dead->SetName("x"); };
  Spawn(world, "Bystander");
  TakeJournal();
  // User's Update throws, yet its own LateUpdate and both of Bystander's calls still come. The
  // Start entries are here because no step ran before this one.
  EXPECT_EQ(StepAndTake(), (Calls{"User.Start", "Bystander.Start", "User.Update",
                                  "Bystander.Update", "User.LateUpdate", "Bystander.LateUpdate"}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(DestructionTest, DestroyingTwiceOrNothingIsHarmless) {
  Ref<GameObject> object(&Spawn(world, "Twice").gameObject());
  Ref<Recorder> component(&Spawn(world, "Part"));
  Settle();

  world.Destroy(object.get());
  world.Destroy(object.get());
  world.Destroy(component.get());
  // Overtakes the deferred request made just above, so the hooks run here and come first in the
  // expected list. The step below still has that older request to deal with and must not run them
  // again.
  world.DestroyImmediate(component.get());
  world.Destroy(component.get());
  // The cast picks the overload; a bare nullptr would fit both the object and the component
  // version.
  world.Destroy(static_cast<GameObject*>(nullptr));
  world.DestroyImmediate(static_cast<Component*>(nullptr));
  world.Step(0.02f);
  // The object died at the end of the step above, so the handle gives null here and the call does
  // nothing.
  world.DestroyImmediate(object.get());
  world.Step(0.02f);

  EXPECT_EQ(TakeJournal(), (Calls{"Part.OnDisable", "Part.OnDestroy", "Twice.Update",
                                  "Twice.LateUpdate", "Twice.OnDisable", "Twice.OnDestroy"}));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
