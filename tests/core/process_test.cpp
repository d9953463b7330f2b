// Tests of the process framework: launch, passes in launch order, termination and cancellation
// with their chaining, pausing, terminate callbacks and the frame-driven rythmer.
#include "core/process/process.h"

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/process/multicast_callback.h"
#include "core/process/process_manager.h"
#include "core/process/process_rythmer.h"
#include "engine/base/log.h"
#include "engine/world.h"

namespace process_test {

using namespace Orvane::Core::Runtime::Process;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Journal = std::vector<std::string>;

// Writes every lifecycle call to a shared journal; the hooks let a case act from inside a call
class Probe : public Process {
 public:
  // The journal is held by reference, so it must outlive any call into the probe; probes sharing
  // one journal show their relative order.
  Probe(std::string name, Journal& journal) : name_(std::move(name)), journal_(journal) {}

  using Process::ClearAttached;

  // Both hooks run after the journal entry of their call, so whatever a hook causes is listed
  // after the call itself.
  std::function<void(Probe&)> onUpdate;
  std::function<void(Probe&)> onTerminate;
  // Raised before onUpdate runs, so a hook sees 1 during the first update. A restart does not
  // reset it, which TerminateOnFirstUpdate relies on.
  int updates = 0;
  float elapsed = 0.0f;

  void Update(float dt) override {
    ++updates;
    elapsed += dt;
    // The step is printed in its shortest form: 0.25f gives "a.Update(0.25)" and 1.0f gives
    // "a.Update(1)". The cases use steps that are exact in binary to keep these strings
    // predictable.
    journal_.push_back(fmt::format("{}.Update({})", name_, dt));
    if (onUpdate) onUpdate(*this);
  }
  void Pause(bool isPause) override {
    journal_.push_back(fmt::format("{}.Pause({})", name_, isPause));
  }
  void OnBegin() override { journal_.push_back(name_ + ".OnBegin"); }
  void OnTerminate() override {
    journal_.push_back(name_ + ".OnTerminate");
    if (onTerminate) onTerminate(*this);
  }

  // Adds a terminate callback that writes `label` to the journal
  void AddJournalCallback(const std::string& label) {
    // The current count serves as the id, so successive callbacks get 0, 1 and so on under the
    // same owner and stay separate entries. The label is captured by value because the argument
    // may be a temporary that is gone when the callback runs.
    TerminateCallback.Add(this, static_cast<int>(TerminateCallback.Count()),
                          [this, label] { journal_.push_back(label); });
  }

 private:
  std::string name_;
  Journal& journal_;
};

// Ends a process once: after a restart the counter goes on to 2, so the process then keeps
// running.
void TerminateOnFirstUpdate(Probe& probe) {
  if (probe.updates == 1) probe.Terminate();
}

class ProcessManagerTest : public ::testing::Test {
 protected:
  std::shared_ptr<Probe> Make(const std::string& name) {
    return std::make_shared<Probe>(name, journal_);
  }
  // The journal written since the last call
  Journal Take() { return std::exchange(journal_, {}); }

  // Declared before the manager because members are destroyed in reverse order: the manager lets
  // go of its probes while the journal they refer to still exists.
  Journal journal_;
  ProcessManager manager_;
  engine::LogCapture logs_;
};

TEST_F(ProcessManagerTest, LaunchBeginsAtOnceAndTheFirstUpdateComesWithTheNextPass) {
  auto a = Make("a");
  EXPECT_EQ(a->State(), ProcessState::CREATED);

  manager_.LaunchProcess(a);
  EXPECT_EQ(a->State(), ProcessState::STARTED);
  EXPECT_THAT(Take(), ElementsAre("a.OnBegin"));

  manager_.UpdateProcesses(0.5f);
  EXPECT_THAT(Take(), ElementsAre("a.Update(0.5)"));
}

// A launch appends to the list the running pass is walking. OnBegin happens inside a's update,
// hence before b's, while c's first update comes last in the same pass.
TEST_F(ProcessManagerTest, PassesFollowLaunchOrderAndReachProcessesLaunchedDuringThePass) {
  auto a = Make("a");
  auto b = Make("b");
  auto c = Make("c");
  a->onUpdate = [&](Probe& self) {
    // Without the check on the counter, the second pass would launch c again.
    if (self.updates == 1) manager_.LaunchProcess(c);
  };
  manager_.LaunchProcess(a);
  manager_.LaunchProcess(b);
  Take();

  manager_.UpdateProcesses(0.25f);
  EXPECT_THAT(Take(),
              ElementsAre("a.Update(0.25)", "c.OnBegin", "b.Update(0.25)", "c.Update(0.25)"));
  manager_.UpdateProcesses(0.25f);
  EXPECT_THAT(Take(), ElementsAre("a.Update(0.25)", "b.Update(0.25)", "c.Update(0.25)"));
}

// OnTerminate comes first, then the callbacks in the order they were added, both before the next
// process is updated. Attached processes begin after the whole list was walked, in attach order,
// so unlike a launch made from an update they get no update in that pass.
TEST_F(ProcessManagerTest, SelfTerminationIsHandledInItsPassAndLaunchesTheAttachedAtItsEnd) {
  auto a = Make("a");
  auto later = Make("later");
  auto b = Make("b");
  auto c = Make("c");
  a->onUpdate = TerminateOnFirstUpdate;
  a->Attach(b);
  a->Attach(c);
  a->AddJournalCallback("a.callback1");
  a->AddJournalCallback("a.callback2");
  manager_.LaunchProcess(a);
  manager_.LaunchProcess(later);
  Take();

  manager_.UpdateProcesses(1.0f);
  EXPECT_THAT(Take(), ElementsAre("a.Update(1)", "a.OnTerminate", "a.callback1", "a.callback2",
                                  "later.Update(1)", "b.OnBegin", "c.OnBegin"));
  EXPECT_EQ(b->State(), ProcessState::STARTED);

  manager_.UpdateProcesses(1.0f);
  EXPECT_THAT(Take(), ElementsAre("later.Update(1)", "b.Update(1)", "c.Update(1)"));
  EXPECT_EQ(a->State(), ProcessState::TERMINATED);
}

TEST_F(ProcessManagerTest, CancellationRetiresWithoutTerminationCallbacksOrAttached) {
  auto a = Make("a");
  auto b = Make("b");
  a->onUpdate = [](Probe& self) { self.Cancel(); };
  a->Attach(b);
  a->AddJournalCallback("a.callback");
  manager_.LaunchProcess(a);
  Take();

  // The second pass would reveal a late launch of b or a further update of a.
  manager_.UpdateProcesses(1.0f);
  manager_.UpdateProcesses(1.0f);

  EXPECT_THAT(Take(), ElementsAre("a.Update(1)"));
  EXPECT_EQ(a->State(), ProcessState::CANCELLED);
  EXPECT_EQ(b->State(), ProcessState::CREATED);
  ASSERT_EQ(logs_.Entries().size(), 1u);
  EXPECT_EQ(logs_.Entries()[0].level, engine::LogLevel::Info);
  EXPECT_EQ(logs_.Entries()[0].message, "count down Cancel");
}

// Terminate and Cancel called from outside merely change the state. The manager looks at the state
// after updating, so the process gets one more update before it is handled.
TEST_F(ProcessManagerTest, AnEndSetBetweenPassesIsSeenAfterOneMoreUpdate) {
  struct Case {
    const char* name;
    void (*end)(Process&);
    Journal nextPass;
  };
  const Case cases[] = {
      {"terminate",
       [](Process& p) { p.Terminate(); },
       {"a.Update(1)", "a.OnTerminate", "a.callback", "b.OnBegin"}},
      {"cancel", [](Process& p) { p.Cancel(); }, {"a.Update(1)"}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A manager per case keeps the first case's b, still running, from adding "b.Update(1)" to the
    // second case's journal.
    ProcessManager manager;
    auto a = Make("a");
    a->Attach(Make("b"));
    a->AddJournalCallback("a.callback");
    manager.LaunchProcess(a);
    manager.UpdateProcesses(1.0f);
    Take();

    test.end(*a);
    // Even OnTerminate and the callbacks wait for the pass; the call itself journals nothing.
    EXPECT_THAT(Take(), IsEmpty());
    manager.UpdateProcesses(1.0f);
    EXPECT_THAT(Take(), ElementsAreArray(test.nextPass));
    manager.UpdateProcesses(1.0f);
    // After a termination b goes on updating, so just the entries of a are ruled out.
    EXPECT_THAT(Take(), testing::Not(testing::Contains(testing::StartsWith("a."))));
  }
}

TEST_F(ProcessManagerTest, PauseReachesOnlyProcessesThatHaveNotEnded) {
  auto running = Make("running");
  auto terminated = Make("terminated");
  auto cancelled = Make("cancelled");
  manager_.LaunchProcess(running);
  manager_.LaunchProcess(terminated);
  manager_.LaunchProcess(cancelled);
  // Ended between passes: still listed until the next pass sees them
  terminated->Terminate();
  cancelled->Cancel();
  Take();

  manager_.PauseProcesses(true);
  manager_.PauseProcesses(false);

  EXPECT_THAT(Take(), ElementsAre("running.Pause(true)", "running.Pause(false)"));
}

// The callback sets the state back to STARTED while the termination is being handled, so the
// manager has to check the state again before dropping the process. Its attached process is
// launched all the same.
TEST_F(ProcessManagerTest, ATerminationThatRestartsTheProcessKeepsItListed) {
  auto a = Make("a");
  auto b = Make("b");
  a->onUpdate = TerminateOnFirstUpdate;
  a->Attach(b);
  // Capturing the pointer by reference avoids a cycle: a copy stored in a's own callbacks would
  // keep a alive.
  a->TerminateCallback.Add(this, 0, [&] { a->Start(); });
  manager_.LaunchProcess(a);
  manager_.UpdateProcesses(1.0f);
  Take();

  manager_.UpdateProcesses(1.0f);

  // a is still ahead of b, so it kept its place in the list. This is its second update, which no
  // longer terminates it.
  EXPECT_THAT(Take(), ElementsAre("a.Update(1)", "b.Update(1)"));
}

// Since attached processes are launched at the end of the pass, the restart costs one pass per
// round instead of looping within a single one.
TEST_F(ProcessManagerTest, AProcessAttachedToItselfRestartsEveryTimeItEnds) {
  auto a = Make("a");
  a->onUpdate = [](Probe& self) { self.Terminate(); };
  a->Attach(a);
  manager_.LaunchProcess(a);
  Take();

  for (int pass = 0; pass < 3; ++pass) {
    manager_.UpdateProcesses(1.0f);
    EXPECT_THAT(Take(), ElementsAre("a.Update(1)", "a.OnTerminate", "a.OnBegin"));
    EXPECT_EQ(a->State(), ProcessState::STARTED);
  }
  // A cleared chain ends the loop, and the process no longer keeps itself alive
  a->ClearAttached();
  std::weak_ptr<Probe> watch = a;
  a.reset();
  // The manager's list now holds the last reference, and with nothing attached this pass releases
  // it.
  manager_.UpdateProcesses(1.0f);
  EXPECT_THAT(Take(), ElementsAre("a.Update(1)", "a.OnTerminate"));
  EXPECT_TRUE(watch.expired());
}

TEST_F(ProcessManagerTest, ListedProcessesAreKeptAliveAndRetiredOnesReleased) {
  struct Case {
    const char* name;
    void (*end)(Probe&);
  };
  const Case cases[] = {
      {"terminated", [](Probe& p) { p.Terminate(); }},
      {"cancelled", [](Probe& p) { p.Cancel(); }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    auto owned = Make("a");
    auto successor = Make("b");
    owned->Attach(successor);
    std::weak_ptr<Probe> watch = owned;
    // Moving the pointer leaves the manager as sole owner, so the weak pointer tells exactly when
    // the manager lets go.
    manager_.LaunchProcess(std::move(owned));
    std::weak_ptr<Probe> watchSuccessor = successor;
    // From here the successor lives through the first process's attached list alone.
    successor.reset();

    manager_.UpdateProcesses(1.0f);
    ASSERT_FALSE(watch.expired());
    // The temporary from lock() ends with this statement and so does not prolong the process's
    // life.
    watch.lock()->onUpdate = test.end;
    manager_.UpdateProcesses(1.0f);

    EXPECT_TRUE(watch.expired());
    // Terminated: the successor now runs in the manager; cancelled: nobody holds it any more
    EXPECT_EQ(watchSuccessor.expired(), std::string(test.name) == "cancelled");
  }
}

TEST_F(ProcessManagerTest, NullProcessesAreIgnored) {
  auto a = Make("a");
  a->Attach(nullptr);
  manager_.LaunchProcess(nullptr);
  manager_.LaunchProcess(a);

  manager_.UpdateProcesses(1.0f);

  EXPECT_THAT(a->Attached(), IsEmpty());
  EXPECT_THAT(Take(), ElementsAre("a.OnBegin", "a.Update(1)"));
}

// Two entries may share a key; removal takes the newer, so "second" goes and "first" stays.
TEST(ProcessTerminateCallback, RemovingDropsTheLastEntryAddedUnderTheKey) {
  MulticastCallback<> callbacks;
  Journal journal;
  int owner = 0;
  callbacks.Add(&owner, 1, [&] { journal.push_back("first"); });
  callbacks.Add(&owner, 2, [&] { journal.push_back("other"); });
  callbacks.Add(&owner, 1, [&] { journal.push_back("second"); });

  callbacks.Invoke();
  callbacks.Remove(&owner, 1);
  callbacks.Invoke();
  // Neither an unknown id nor a different owner matches anything: both parts of the key must
  // agree, and the count stays at 2.
  callbacks.Remove(&owner, 7);
  callbacks.Remove(&journal, 1);

  EXPECT_THAT(journal, ElementsAre("first", "other", "second", "first", "other"));
  EXPECT_EQ(callbacks.Count(), 2u);
}

// An invocation works on the entries present when it started: "removed1" still appears although
// its entry was just removed, and the new entry stays silent until the next call.
TEST(ProcessTerminateCallback, EditsDuringAnInvocationApplyFromTheNextOne) {
  MulticastCallback<int> callbacks;
  Journal journal;
  int owner = 0;
  callbacks.Add(&owner, 1, [&](int n) {
    journal.push_back(fmt::format("remover{}", n));
    callbacks.Remove(&owner, 2);
    callbacks.Add(&owner, 3, [&](int m) { journal.push_back(fmt::format("added{}", m)); });
  });
  callbacks.Add(&owner, 2, [&](int n) { journal.push_back(fmt::format("removed{}", n)); });

  callbacks.Invoke(1);
  EXPECT_THAT(journal, ElementsAre("remover1", "removed1"));
  journal.clear();
  // Without the remover, the second invocation adds no further entry and runs just the one added
  // during the first.
  callbacks.Remove(&owner, 1);
  callbacks.Invoke(2);
  EXPECT_THAT(journal, ElementsAre("added2"));
}

// Two steps of 0.1 at scale 0.5 give two updates totalling 0.1. With useEngineTime off the world's
// steps do not reach the manager at all, so even the update count stays 0.
TEST(ProcessRythmerTest, AdvancesItsManagerByTheScaledFrameTimeOnlyWhenUsingEngineTime) {
  struct Case {
    bool useEngineTime;
    float timeScale;
    int updates;
    float elapsed;
  };
  const Case cases[] = {
      {true, 1.0f, 2, 0.2f},
      {true, 0.5f, 2, 0.1f},
      {false, 1.0f, 0, 0.0f},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "useEngineTime " << test.useEngineTime << ", timeScale " << test.timeScale);
    engine::World world;
    world.time().timeScale = test.timeScale;
    auto& rythmer = world.CreateGameObject("Rythmer").AddComponent<ProcessRythmer>();
    rythmer.useEngineTime = test.useEngineTime;
    Journal journal;
    auto probe = std::make_shared<Probe>("p", journal);
    rythmer.ProcessManager().LaunchProcess(probe);

    world.Step(0.1f);
    world.Step(0.1f);

    EXPECT_EQ(probe->updates, test.updates);
    // Compared with a tolerance because 0.1f is not exact in binary and the sum is rounded.
    EXPECT_NEAR(probe->elapsed, test.elapsed, 1e-6f);
  }
}

}  // namespace process_test
