// Tests of the finite-state machine: start, events and transitions, runs of state actions
// (including transitions caused by an action), action membership and the logged failures.
#include "core/fsm/fsm.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/fsm/fsm_action.h"
#include "core/fsm/fsm_state.h"
#include "engine/base/log.h"

namespace fsm_test {

using namespace Orvane::Core::Runtime::FSM;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Writes every call to a shared journal; `react` lets a case act from inside a call
class Recorder : public FSMAction {
 public:
  Recorder(FSMState& owner, std::string name, Journal& journal)
      : FSMAction(owner), name_(std::move(name)), journal_(journal) {}

  std::function<void(StateActionType)> react;

  void OnEnter() override { Note("OnEnter", StateActionType::OnEnter); }
  void OnUpdate(float dt) override {
    Note(fmt::format("OnUpdate({})", dt), StateActionType::OnUpdate);
  }
  void OnExit() override { Note("OnExit", StateActionType::OnExit); }
  void OnDestroy() override { Note("OnDestroy", StateActionType::OnDestroy); }

 private:
  // Writes the entry before react runs, so a call stands in the journal ahead of everything it
  // causes.
  void Note(const std::string& call, StateActionType type) {
    journal_.push_back(name_ + "." + call);
    if (react) react(type);
  }

  std::string name_;
  Journal& journal_;
};

// No state uses 0, because GetCurrentState() and GetPreviousState() are expected to return 0 when
// there is no such state.
constexpr int kA = 1;
constexpr int kB = 2;
constexpr int kC = 3;
constexpr int kToB = 10;
constexpr int kToC = 11;

// States A, B and C; A leads to B on kToB and to C on kToC, B leads to C on kToC
struct Machine {
  // AddState returns a null pointer for an ID already taken, so dereferencing it directly relies
  // on the three IDs being different.
  Machine() : a(*fsm.AddState(kA)), b(*fsm.AddState(kB)), c(*fsm.AddState(kC)) {
    a.AddTransition(kToB, b);
    a.AddTransition(kToC, c);
    b.AddTransition(kToC, c);
  }

  // Create also puts the action in the state's list, so no AddAction call is needed, and the order
  // of Act calls is the order in which the actions run.
  Recorder& Act(FSMState& state, const std::string& name) {
    return *FSMAction::Create<Recorder>(state, name, journal);
  }
  // The journal written since the last call
  Journal Take() { return std::exchange(journal, {}); }

  // Must stay declared before a, b and c: members are initialised in declaration order, and the
  // three references come from calls on fsm.
  FSM fsm{"door"};
  FSMState& a;
  FSMState& b;
  FSMState& c;
  Journal journal;
};

// Inherits a ready Machine, so cases use fsm, a, b and c directly. Cases that loop over a table
// build a local Machine per row instead.
class FSMTest : public ::testing::Test, public Machine {
 protected:
  engine::LogCapture logs_;
};

TEST_F(FSMTest, StartEntersTheStateAndEventsFollowItsTransitions) {
  Act(a, "a1");
  Act(b, "b1");
  EXPECT_EQ(fsm.Name(), "door");

  fsm.Start(kA);
  EXPECT_THAT(Take(), ElementsAre("a1.OnEnter"));
  EXPECT_EQ(fsm.GetCurrentState(), kA);
  // The first start has no state to come from, so the previous one stays 0.
  EXPECT_EQ(fsm.GetPreviousState(), 0);

  fsm.SendEvent(kToB);
  EXPECT_THAT(Take(), ElementsAre("a1.OnExit", "b1.OnEnter"));
  EXPECT_EQ(fsm.GetCurrentState(), kB);
  EXPECT_EQ(fsm.GetPreviousState(), kA);

  // An event may also be sent through a state; it moves the same machine as fsm.SendEvent.
  b.SendEvent(kToC);
  EXPECT_EQ(fsm.GetCurrentState(), kC);
  EXPECT_EQ(fsm.GetPreviousState(), kB);
  EXPECT_THAT(logs_.Entries(), IsEmpty());
}

TEST_F(FSMTest, UpdateAndDestroyReachOnlyTheCurrentState) {
  Act(a, "a1");
  Act(a, "a2");
  Act(b, "b1");
  fsm.Start(kA);
  Take();

  // 0.25 has an exact float value, so it prints as "0.25" and the journal text is stable.
  fsm.Update(0.25f);
  fsm.Destroy();

  EXPECT_THAT(Take(), ElementsAre("a1.OnUpdate(0.25)", "a2.OnUpdate(0.25)", "a1.OnDestroy",
                                  "a2.OnDestroy"));
  // Destroy runs the OnDestroy actions but doesn't leave the state.
  EXPECT_EQ(fsm.GetCurrentState(), kA);
}

TEST_F(FSMTest, BeforeStartNothingRuns) {
  Act(a, "a1");

  fsm.Update(1.0f);
  fsm.Destroy();
  // Does nothing to the states but does log a warning, which the table of failures checks.
  fsm.SendEvent(kToB);

  EXPECT_THAT(Take(), IsEmpty());
  EXPECT_EQ(fsm.GetCurrentState(), 0);
  EXPECT_EQ(fsm.GetPreviousState(), 0);
}

// The transition completes inside the action's call. In the "enter" row a1 sends the event from
// OnEnter, so a1 and a2 exit and b1 enters before that call returns. The rest of the old run is
// then dropped: a2 gets OnExit without ever having had OnEnter. In the "update" row a2 likewise
// misses its OnUpdate.
TEST_F(FSMTest, ATransitionCausedByAnActionNestsAndStopsTheRestOfItsRun) {
  struct Case {
    const char* name;
    StateActionType trigger;
    void (*drive)(FSM&);
    Journal expected;
  };
  const Case cases[] = {
      {"enter",
       StateActionType::OnEnter,
       [](FSM& fsm) { fsm.Start(kA); },
       {"a1.OnEnter", "a1.OnExit", "a2.OnExit", "b1.OnEnter"}},
      {"update",
       StateActionType::OnUpdate,
       [](FSM& fsm) {
         fsm.Start(kA);
         fsm.Update(0.5f);
       },
       {"a1.OnEnter", "a2.OnEnter", "a1.OnUpdate(0.5)", "a1.OnExit", "a2.OnExit", "b1.OnEnter"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each row needs its own machine, since the current state, the actions and the journal would
    // carry over.
    Machine m;
    Recorder& a1 = m.Act(m.a, "a1");
    m.Act(m.a, "a2");
    m.Act(m.b, "b1");
    // The type check matters because a1 also gets OnExit during the transition; without it that
    // call would send the event again from inside the change. The trigger is captured by value, m
    // by reference.
    a1.react = [&m, trigger = test.trigger](StateActionType type) {
      if (type == trigger) m.fsm.SendEvent(kToB);
    };
    test.drive(m.fsm);

    EXPECT_THAT(m.Take(), testing::ElementsAreArray(test.expected));
    EXPECT_EQ(m.fsm.GetCurrentState(), kB);
    EXPECT_EQ(m.fsm.GetPreviousState(), kA);
  }
}

TEST_F(FSMTest, ChangingToTheCurrentStateExitsAndEntersItAgain) {
  Act(a, "a1");
  fsm.Start(kA);
  Take();

  // Not a no-op: the state is left and entered in full, and it becomes its own previous state.
  fsm.ChangeToState(a);

  EXPECT_THAT(Take(), ElementsAre("a1.OnExit", "a1.OnEnter"));
  EXPECT_EQ(fsm.GetCurrentState(), kA);
  EXPECT_EQ(fsm.GetPreviousState(), kA);
}

TEST_F(FSMTest, EnterStateRunsOnlyTheEnterActionsAndChangesNothing) {
  Act(a, "a1");
  Act(b, "b1");
  fsm.Start(kA);
  Take();

  // Unlike ChangeToState, this runs no exit actions for a and leaves a as the current state.
  fsm.EnterState(b);

  EXPECT_THAT(Take(), ElementsAre("b1.OnEnter"));
  EXPECT_EQ(fsm.GetCurrentState(), kA);
}

TEST_F(FSMTest, AnActionCreatedDuringARunIsReachedInThatRun) {
  Recorder& a1 = Act(a, "a1");
  a1.react = [&](StateActionType type) {
    // The list grows while it is being run, so the run must cope with that and still reach the new
    // action. The size check holds only while a1 is alone, which limits the addition to one.
    if (type == StateActionType::OnEnter && a.GetActions().size() == 1) Act(a, "late");
  };

  fsm.Start(kA);

  EXPECT_THAT(Take(), ElementsAre("a1.OnEnter", "late.OnEnter"));
}

TEST_F(FSMTest, ActionMembership) {
  auto mine = FSMAction::Create<Recorder>(a, "mine", journal);
  const std::string text = mine->ToString();
  EXPECT_THAT(text, testing::HasSubstr("Recorder"));
  EXPECT_THAT(a.GetActions(), ElementsAre(mine));
  EXPECT_EQ(&mine->GetOwner(), &a);
  EXPECT_THAT(logs_.Entries(), IsEmpty());

  // Create has already listed the action in a, so this is a duplicate: it is refused with a
  // warning and the list keeps one entry.
  a.AddAction(mine);
  EXPECT_THAT(a.GetActions(), ElementsAre(mine));
  ASSERT_EQ(logs_.Entries().size(), 1u);
  EXPECT_EQ(logs_.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(logs_.Entries()[0].message, "This state already contains " + text);
  logs_.Clear();

  // Also warns, but here the action is added all the same, although its owner is a. Being listed
  // and being owned are separate.
  b.AddAction(mine);
  EXPECT_THAT(b.GetActions(), ElementsAre(mine));
  ASSERT_EQ(logs_.Entries().size(), 1u);
  EXPECT_EQ(logs_.Entries()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(logs_.Entries()[0].message, "This state doesn't own " + text);

  // Listed in both states, it runs for each
  fsm.Start(kA);
  // One object is in both lists, so leaving a and entering b call it twice in a row.
  fsm.SendEvent(kToB);
  EXPECT_THAT(Take(), ElementsAre("mine.OnEnter", "mine.OnExit", "mine.OnEnter"));
}

TEST_F(FSMTest, FailuresAreLoggedAndLeaveTheMachineAsItWas) {
  struct Case {
    const char* name;
    std::function<void(Machine&)> act;
    engine::LogLevel level;
    std::string message;
    int currentState;
  };
  const Case cases[] = {
      {"state ID taken",
       [](Machine& t) {
         // A taken ID gives a null pointer, and the existing state stays usable, as the start
         // after it shows.
         EXPECT_EQ(t.fsm.AddState(kA), nullptr);
         t.fsm.Start(kA);
       },
       engine::LogLevel::Warning, "The FSM already contains: 1", kA},
      {"unknown start", [](Machine& t) { t.fsm.Start(99); }, engine::LogLevel::Warning,
       "The FSM doesn't contain: 99", 0},
      {"unknown start after a start",
       [](Machine& t) {
         t.fsm.Start(kB);
         // A failed start keeps the state reached by the earlier one, so kB is expected and not 0.
         t.fsm.Start(-4);
       },
       engine::LogLevel::Warning, "The FSM doesn't contain: -4", kB},
      {"second transition for an event",
       [](Machine& t) {
         // The first transition wins: kToB still leads to b, so the row ends in kB and not kC.
         t.a.AddTransition(kToB, t.c);
         t.fsm.Start(kA);
         t.fsm.SendEvent(kToB);
       },
       engine::LogLevel::Error, "state 1 already contains transition for 10", kB},
      {"event without a transition",
       [](Machine& t) {
         t.fsm.Start(kB);
         t.fsm.SendEvent(kToB);
       },
       engine::LogLevel::Warning, "The current state has no transition for event 10", kB},
      {"event before start", [](Machine& t) { t.fsm.SendEvent(kToC); }, engine::LogLevel::Warning,
       "The current state has no transition for event 11", 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Entries from the previous row would break the count of exactly one below.
    logs_.Clear();
    Machine m;
    m.Act(m.a, "a1");
    m.Act(m.b, "b1");

    test.act(m);

    // Stops the test when nothing was logged, since the next lines read entry 0. It also fails if
    // a row's other calls log something of their own.
    ASSERT_EQ(logs_.Entries().size(), 1u);
    EXPECT_EQ(logs_.Entries()[0].level, test.level);
    EXPECT_EQ(logs_.Entries()[0].message, test.message);
    EXPECT_EQ(m.fsm.GetCurrentState(), test.currentState);
  }
}

}  // namespace fsm_test
