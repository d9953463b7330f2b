/*
 * Checks how the tick manager groups tickables by ID, calls them once per frame and copes with
 * changes made while it is calling them. Tests register either hand-made members, which log their
 * names in a shared list, or behaviours that register themselves when enabled. Stepping the world
 * makes the manager run, after which the call list, the groups and the stored indices are compared
 * with what is expected. The manager keeps raw pointers, so members must stay alive for as long as
 * the world is still stepped.
 */
#include "core/tick/tick_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tick/tickable_behaviour.h"
#include "engine/base/log.h"
#include "engine/world.h"

namespace tick_manager_test {

using Orvane::Core::Runtime::TickManager::ITickable;
using Orvane::Core::Runtime::TickManager::TickableBehaviour;
using Orvane::Core::Runtime::TickManager::TickManager;
using Calls = std::vector<std::string>;

// A tickable that records its calls in a shared list and can act when it is ticked
class Member final : public ITickable {
 public:
  // The call list is held by reference and shared between members, which makes the order across
  // groups visible. It must outlive each member.
  Member(std::string name, int id, Calls& calls) : name_(std::move(name)), id_(id), calls_(calls) {}

  int GetId() override { return id_; }
  void OnTickableEnabled() override {}
  void OnTickableDisabled() override {}
  void OnTickableUpdated(float dt) override {
    // Recorded before onTick runs, so a member whose action throws still appears in the list.
    calls_.push_back(name_);
    lastDt = dt;
    if (onTick) onTick();
  }
  void SetListIndex(int index) override { listIndex_ = index; }
  int GetListIndex() override { return listIndex_; }

  std::function<void()> onTick;
  float lastDt = 0.0f;

 private:
  std::string name_;
  int id_;
  Calls& calls_;
  // Stays at -1 until the manager assigns a position, so a member that was never added can be told
  // apart.
  int listIndex_ = -1;
};

// Two component classes that keep the shared group ID
class Spinner : public TickableBehaviour {
 public:
  void OnTickableUpdated(float dt) override { ticks.push_back(dt); }
  std::vector<float> ticks;
};
class Blinker : public TickableBehaviour {
 public:
  void OnTickableUpdated(float dt) override { ticks.push_back(dt); }
  std::vector<float> ticks;
};

class TickManagerTest : public ::testing::Test {
 protected:
  // The manager is created inside world_, so world_ has to be declared before manager_; members
  // are initialised in the order of declaration.
  TickManagerTest()
      : manager_(world_.CreateGameObject("UpdateManager").AddComponent<TickManager>()) {}

  // Uses at(), so the group must already exist. Tests that expect a missing group ask contains()
  // instead.
  const std::vector<ITickable*>& Group(int id) { return manager_.TickableDict().at(id); }
  void Step() { world_.Step(1.0f / 60); }

  engine::World world_;
  TickManager& manager_;
  Calls calls_;
};

TEST_F(TickManagerTest, GroupsRunInTheOrderOfTheirFirstMemberAndMembersInTheOrderAdded) {
  // Group 7 is opened first by a, group 3 second by b. The expected order a, c, b, d therefore
  // follows the first arrival, neither the numeric ID nor the plain order of adding.
  Member a("a", 7, calls_), b("b", 3, calls_), c("c", 7, calls_), d("d", 3, calls_);
  for (Member* member : {&a, &b, &c, &d}) manager_.AddTickable(member);
  world_.time().timeScale = 0.5f;

  // A frame of 0.02 at a time scale of 0.5 has to reach the members as 0.01.
  world_.Step(0.02f);

  EXPECT_EQ(calls_, (Calls{"a", "c", "b", "d"}));
  EXPECT_FLOAT_EQ(a.lastDt, 0.01f) << "the scaled frame time";
  // Indices count within a group: c is the fourth-from-last added but second in group 7, and d is
  // second in group 3, so both hold 1.
  EXPECT_EQ(c.GetListIndex(), 1);
  EXPECT_EQ(d.GetListIndex(), 1);
  EXPECT_GE(manager_.TickableList().capacity(), 1000u) << "made ready by the set-up";
  EXPECT_TRUE(manager_.TickableList().empty()) << "registration keeps to the groups";
}

TEST_F(TickManagerTest, BehavioursThatKeepTheSharedIdLandInOneGroupInTheOrderEnabled) {
  auto& blinker = world_.CreateGameObject("Blinker").AddComponent<Blinker>();
  auto& spinner = world_.CreateGameObject("Spinner").AddComponent<Spinner>();
  ASSERT_EQ(blinker.GetId(), spinner.GetId());

  EXPECT_EQ(Group(spinner.GetId()), (std::vector<ITickable*>{&blinker, &spinner}));
  EXPECT_EQ(blinker.GetListIndex(), 0);
  EXPECT_EQ(spinner.GetListIndex(), 1);
  Step();
  Step();
  EXPECT_EQ(spinner.ticks, (std::vector<float>{1.0f / 60, 1.0f / 60}));
  EXPECT_EQ(blinker.ticks.size(), 2u);
}

TEST_F(TickManagerTest, RemovalLeavesTheOtherIndicesAndAnEmptyGroupInPlace) {
  Member a("a", 1, calls_), b("b", 1, calls_), c("c", 1, calls_), other("other", 2, calls_);
  for (Member* member : {&a, &b, &c, &other}) manager_.AddTickable(member);

  // After b goes, c sits at position 1 but still reports index 2, so a stored index cannot be used
  // as a position once something has been removed.
  manager_.RemoveTickable(&b);
  EXPECT_EQ(Group(1), (std::vector<ITickable*>{&a, &c}));
  EXPECT_EQ(c.GetListIndex(), 2) << "indices are not renumbered";

  manager_.RemoveTickable(&a);
  manager_.RemoveTickable(&c);
  ASSERT_TRUE(manager_.TickableDict().contains(1)) << "an emptied group stays";
  EXPECT_TRUE(Group(1).empty());
  Step();
  EXPECT_EQ(calls_, Calls{"other"});

  // Group 1 was opened before group 2 and was kept while empty, so a runs ahead of other again. A
  // group that was dropped and recreated would run last.
  manager_.AddTickable(&a);
  Step();
  EXPECT_EQ(calls_, (Calls{"other", "a", "other"})) << "the group keeps its place in the order";
}

TEST_F(TickManagerTest, RemovingAMemberThatIsNotThereChangesNothing) {
  // The two strangers cover different paths: one shares the ID of an existing group without being
  // in it, the other has an ID with no group at all. Removing the latter must not open group 9.
  Member a("a", 1, calls_), stranger("stranger", 1, calls_), lonely("lonely", 9, calls_);
  manager_.AddTickable(&a);
  manager_.RemoveTickable(&stranger);
  manager_.RemoveTickable(&lonely);
  EXPECT_EQ(Group(1), std::vector<ITickable*>{&a});
  EXPECT_FALSE(manager_.TickableDict().contains(9));
}

TEST_F(TickManagerTest, ABehaviourEnabledAgainIsAppendedAtTheEndOfItsGroup) {
  auto& spinner = world_.CreateGameObject("Spinner").AddComponent<Spinner>();
  auto& blinker = world_.CreateGameObject("Blinker").AddComponent<Blinker>();

  spinner.SetEnabled(false);
  EXPECT_EQ(Group(spinner.GetId()), std::vector<ITickable*>{&blinker});
  Step();
  EXPECT_TRUE(spinner.ticks.empty()) << "not ticked while disabled";

  spinner.SetEnabled(true);
  EXPECT_EQ(Group(spinner.GetId()), (std::vector<ITickable*>{&blinker, &spinner}));
  EXPECT_EQ(spinner.GetListIndex(), 1);
}

TEST_F(TickManagerTest, ADestroyedBehaviourLeavesItsGroup) {
  auto& spinner = world_.CreateGameObject("Spinner").AddComponent<Spinner>();
  // Copied out first, because the behaviour no longer exists after the step that carries out its
  // destruction.
  const int id = spinner.GetId();
  world_.Destroy(&spinner.gameObject());
  Step();
  EXPECT_TRUE(Group(id).empty());
  // A further frame walks the emptied group, which would expose a pointer left behind to the
  // destroyed behaviour.
  Step();
}

TEST_F(TickManagerTest, DisablingABehaviourThatWasNeverEnabledLeavesTheManagerAlone) {
  auto& object = world_.CreateGameObject("Inactive");
  object.SetActive(false);
  auto& spinner = object.AddComponent<Spinner>();
  // Registered by hand, so that a removal would show
  manager_.AddTickable(&spinner);

  // The object was inactive when the component was added, so its enabling never ran. The disable
  // call must therefore leave even the hand-made registration alone.
  spinner.OnTickableDisabled();

  EXPECT_EQ(Group(spinner.GetId()), std::vector<ITickable*>{&spinner});
}

TEST_F(TickManagerTest, MembersAddedDuringTheFrameAreCalledInTheSameFrame) {
  Member a("a", 1, calls_), b("b", 1, calls_), late("late", 1, calls_), fresh("fresh", 5, calls_);
  manager_.AddTickable(&a);
  manager_.AddTickable(&b);
  // The additions happen while group 1 is being walked. One extends that same group and the other
  // opens a new group behind it, so the walk has to notice growth at both levels.
  a.onTick = [&] {
    manager_.AddTickable(&late);
    manager_.AddTickable(&fresh);
    a.onTick = nullptr;
  };
  Step();
  EXPECT_EQ(calls_, (Calls{"a", "b", "late", "fresh"}));
}

TEST(TickManagerWalk, RemovingMembersDuringTheFrameSkipsNoneOfTheOthers) {
  struct Case {
    const char* remover;
    const char* removed;
    Calls calls;
  };
  // Each row gives who removes whom and who must still be called. When c at position 2 removes a,
  // d slides from 3 to 2, and a walk that simply went on to 3 would miss it. When a removes c, c
  // has not had its turn yet and must not get one.
  const Case cases[] = {
      {"b", "b", {"a", "b", "c", "d"}},
      {"c", "a", {"a", "b", "c", "d"}},
      {"a", "c", {"a", "b", "d"}},
      {"d", "a", {"a", "b", "c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.remover) + " removes " + c.removed);
    engine::World world;
    auto& manager = world.CreateGameObject("UpdateManager").AddComponent<TickManager>();
    Calls calls;
    // Held through pointers so that each member keeps its address while the vector grows; the
    // manager has already stored the earlier ones.
    std::vector<std::unique_ptr<Member>> members;
    for (const char* name : {"a", "b", "c", "d"}) {
      members.push_back(std::make_unique<Member>(name, 1, calls));
      manager.AddTickable(members.back().get());
    }
    // Turns a one-letter name into a position: 'c' - 'a' is 2, the third member created.
    auto named = [&](const char* name) { return members[name[0] - 'a'].get(); };
    Member* removed = named(c.removed);
    named(c.remover)->onTick = [&manager, removed] { manager.RemoveTickable(removed); };

    world.Step(1.0f / 60);

    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(TickManagerTest, AFailingMemberIsLoggedAndTheOthersStillRun) {
  Member a("a", 1, calls_), b("b", 1, calls_);
  manager_.AddTickable(&a);
  manager_.AddTickable(&b);
  a.onTick = [] { throw std::runtime_error("a broke"); };
  engine::LogCapture log;
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a broke"));
  EXPECT_EQ(calls_, (Calls{"a", "b"}));
}

// Records whether the tick manager had already run when its own frame update came
class Probe : public engine::Component {
 public:
  // lastDt starts at zero and becomes positive with the first tick, so in the first frame this
  // tells whether the manager ran earlier. The member must be set before the world is stepped, as
  // it is used without a check.
  void Update() override { tickedBefore.push_back(member->lastDt > 0.0f); }
  Member* member = nullptr;
  std::vector<bool> tickedBefore;
};

TEST(TickManagerSingleton, TicksBeforeOrdinaryComponentsAndSurvivesSceneLoads) {
  engine::World world;
  Calls calls;
  Member member("member", 1, calls);
  // Created first, so only the execution order can put the manager ahead of it
  auto& probe = world.CreateGameObject("Probe").AddComponent<Probe>();
  probe.member = &member;
  auto& manager = world.CreateGameObject("UpdateManager").AddComponent<TickManager>();
  manager.AddTickable(&member);

  world.Step(1.0f / 60);

  EXPECT_EQ(probe.tickedBefore, std::vector<bool>{true});
  EXPECT_EQ(TickManager::Instance().get(), &manager);
  // Survival is judged by the scene that holds the object; no scene is loaded here.
  EXPECT_EQ(manager.gameObject().scene(), &world.scenes().dontDestroyOnLoadScene());
}

TEST(TickManagerSingleton, ABehaviourEnabledWithoutAManagerIsALoggedErrorAndIsNotRegistered) {
  engine::World world;
  engine::LogCapture log;
  auto& spinner = world.CreateGameObject("Spinner").AddComponent<Spinner>();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);

  // The manager arrives only after the failed registration. The missing group shows that the
  // behaviour was not picked up late and that disabling it did not open a group.
  auto& manager = world.CreateGameObject("UpdateManager").AddComponent<TickManager>();
  spinner.SetEnabled(false);
  EXPECT_FALSE(manager.TickableDict().contains(spinner.GetId()));
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << "disabling it is quiet";
}

TEST(TickManagerSingleton, ABehaviourOutlivingItsManagerDisablesQuietly) {
  engine::World world;
  auto& manager = world.CreateGameObject("UpdateManager").AddComponent<TickManager>();
  auto& spinner = world.CreateGameObject("Spinner").AddComponent<Spinner>();
  world.DestroyImmediate(&manager.gameObject());
  // Capture starts after the manager is destroyed, so only messages from the disabling are
  // counted.
  engine::LogCapture log;
  spinner.SetEnabled(false);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace tick_manager_test
