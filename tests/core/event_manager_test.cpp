// Tests of the typed event bus: registration, exact-class dispatch, edits during a raise and
// receivers that die.
#include "core/events/event_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/object.h"

namespace {

using namespace Orvane::Core::Runtime::EventManager;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The payload most cases raise. OnPing puts value behind the receiver's name, so a raise with 2
// that reaches a logs "a2".
struct PingEvent : GameEvent {
  int value = 0;
};
// Adds no members, so only its runtime class sets it apart from PingEvent. The exact-class case
// depends on that.
struct DerivedPing : PingEvent {};

// Held by raw pointer. Logs its name and the event's value, then runs an optional action so a
// case can edit the bus from inside a raise.
struct Recorder {
  Recorder(const char* name, std::vector<std::string>* log) : name(name), log(log) {}

  const char* name;
  std::vector<std::string>* log;
  // May stay empty: OnPing tests it first, because calling an empty std::function throws
  // std::bad_function_call.
  std::function<void()> action;

  // Logs before it runs the action, so a listener that throws or edits the bus still leaves its
  // own entry ahead of the effects.
  void OnPing(PingEvent& event) {
    log->push_back(name + std::to_string(event.value));
    if (action) action();
  }
  // A second handler for the same event class, so two delegates can share a receiver and differ
  // only in the member function.
  void OnPingAgain(PingEvent&) { log->push_back(std::string(name) + "-again"); }
  void OnDerived(DerivedPing&) { log->push_back(std::string(name) + "-derived"); }
  void OnAny(GameEvent&) { log->push_back(std::string(name) + "-any"); }
  // Writes through the reference, which makes the change visible to later listeners and to the
  // code that raised the event.
  void Double(PingEvent& event) { event.value *= 2; }
};

// Held weakly through its liveness token; only trivially destructible fields, so that a faulty
// bus calling it after death writes to the log instead of crashing
class WorldReceiver : public engine::Object {
 public:
  WorldReceiver(const char* name, std::vector<std::string>* log) : name_(name), log_(log) {}
  // The derived destructor runs before the base one, so the object is marked dead at the very
  // start of its destruction.
  ~WorldReceiver() override { MarkDestroyed(); }

  void OnPing(PingEvent& event) { log_->push_back(name_ + std::to_string(event.value)); }

 private:
  const char* name_;
  std::vector<std::string>* log_;
};

// Storage that outlives the receivers built in it, so a faulty bus calling a dead receiver shows
// in the log instead of touching freed memory, and a new receiver can take a dead one's address
class ReceiverSlot {
 public:
  ReceiverSlot() = default;
  // receiver_ points into this slot's own storage_. A copy would point into the other slot and
  // destroy the same receiver a second time.
  ReceiverSlot(const ReceiverSlot&) = delete;
  ReceiverSlot& operator=(const ReceiverSlot&) = delete;
  ~ReceiverSlot() { Destroy(); }

  // The slot must be empty: nothing here ends the life of a previous receiver, so call Destroy()
  // before building another. The returned reference is valid until the next Destroy().
  WorldReceiver& Create(const char* name, std::vector<std::string>* log) {
    receiver_ = std::construct_at(reinterpret_cast<WorldReceiver*>(storage_), name, log);
    return *receiver_;
  }
  // Ends the receiver's life but leaves its bytes in place. The null check lets a case call this
  // early and the slot's destructor call it again.
  void Destroy() {
    if (receiver_) std::destroy_at(receiver_);
    receiver_ = nullptr;
  }

 private:
  // Raw bytes hold no receiver until Create runs. The alignas is needed because a plain byte array
  // may be less strictly aligned than WorldReceiver requires.
  alignas(WorldReceiver) std::byte storage_[sizeof(WorldReceiver)];
  WorldReceiver* receiver_ = nullptr;
};

// Four recorders write to one log, so the order of its entries is the order of calls across
// receivers.
class EventManagerTest : public ::testing::Test {
 protected:
  // The bus is shared through Instance() and not built per test, so listeners left behind by
  // another test would add calls and change the counts.
  void SetUp() override { bus.Clear(); }
  // The bus holds raw pointers to this fixture's recorders
  void TearDown() override { bus.Clear(); }

  // Builds a fresh event per call, so what a listener does to one event can't leak into the next
  // raise.
  void Raise(int value) {
    PingEvent event;
    event.value = value;
    bus.Raise(event);
  }
  // Returns a new delegate on each call. Adding Ping(a) and later removing Ping(a) therefore works
  // only because delegates are matched by receiver and member function.
  static EventDelegate<PingEvent> Ping(Recorder& r) { return {&r, &Recorder::OnPing}; }
  static EventDelegate<PingEvent> Ping(WorldReceiver& w) { return {&w, &WorldReceiver::OnPing}; }

  EventManager& bus = EventManager::Instance();
  std::vector<std::string> log;
  // Declared after log, whose address they keep, so log is destroyed after them.
  Recorder a{"a", &log}, b{"b", &log}, c{"c", &log}, d{"d", &log};
};

TEST_F(EventManagerTest, AddingTwiceRegistersOnceAndOneRemovalRemovesIt) {
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(b));
  // Three additions give two listeners, since the second Ping(a) equals the first.
  EXPECT_EQ(bus.DelegateLookupCount(), 2);
  Raise(1);

  // One removal is enough after two additions. If the bus counted additions, a would stay and "a2"
  // would appear below.
  bus.RemoveListener(Ping(a));
  EXPECT_EQ(bus.DelegateLookupCount(), 1);
  Raise(2);

  EXPECT_THAT(log, ElementsAre("a1", "b1", "b2"));
}

TEST_F(EventManagerTest, CallsFollowTheOrderOfFirstAddition) {
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(b));
  // a is still registered, so this neither adds a call nor moves it: the first raise runs a, b, c.
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(c));
  Raise(1);

  // Removal gives up the place in the order, so a comes back at the end and the second raise runs
  // b, c, a.
  bus.RemoveListener(Ping(a));
  bus.AddListener(Ping(a));
  Raise(2);

  EXPECT_THAT(log, ElementsAre("a1", "b1", "c1", "b2", "c2", "a2"));
}

TEST_F(EventManagerTest, RemovingAnUnknownListenerChangesNothing) {
  bus.RemoveListener(Ping(a));
  EXPECT_EQ(bus.DelegateLookupCount(), 0);
  // A failed removal must not leave an empty entry for the event class behind.
  EXPECT_FALSE(bus.HasEntryFor<PingEvent>());

  bus.AddListener(Ping(a));
  bus.RemoveListener(Ping(b));
  // The receiver matches but the member function doesn't, so the registration of a must survive.
  bus.RemoveListener(EventDelegate<PingEvent>(&a, &Recorder::OnPingAgain));
  EXPECT_EQ(bus.DelegateLookupCount(), 1);
  EXPECT_TRUE(bus.HasEntryFor<PingEvent>());
  Raise(1);
  EXPECT_THAT(log, ElementsAre("a1"));
}

TEST_F(EventManagerTest, RemovingTheLastListenerRemovesTheEntryAndAddingRecreatesIt) {
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(b));
  bus.RemoveListener(Ping(a));
  EXPECT_TRUE(bus.HasEntryFor<PingEvent>());
  bus.RemoveListener(Ping(b));
  EXPECT_FALSE(bus.HasEntryFor<PingEvent>());

  bus.AddListener(Ping(b));
  EXPECT_TRUE(bus.HasEntryFor<PingEvent>());
  Raise(1);
  EXPECT_THAT(log, ElementsAre("b1"));
}

TEST_F(EventManagerTest, ListenersReceiveOnlyEventsOfTheirExactClass) {
  bus.AddListener(Ping(a));
  bus.AddListener(EventDelegate<DerivedPing>(&b, &Recorder::OnDerived));
  bus.AddListener(EventDelegate<GameEvent>(&c, &Recorder::OnAny));

  DerivedPing derived;
  PingEvent& derivedSeenAsBase = derived;
  // The reference is to the base class but the object is a DerivedPing. Dispatch follows the
  // object, so b is called, while a, registered for the base class, is not.
  bus.Raise(derivedSeenAsBase);
  Raise(1);
  GameEvent plain;
  // Reaches only c. The two raises before it didn't, so a GameEvent listener is no catch-all for
  // derived events.
  bus.Raise(plain);

  EXPECT_THAT(log, ElementsAre("b-derived", "a1", "c-any"));
}

TEST_F(EventManagerTest, RaisingWithNoListenersDoesNothing) {
  // Keeps the bus from being empty, so the raise has to miss by class and not merely find nothing
  // registered. The miss must not create an entry either.
  bus.AddListener(EventDelegate<DerivedPing>(&b, &Recorder::OnDerived));
  Raise(1);

  EXPECT_THAT(log, IsEmpty());
  EXPECT_FALSE(bus.HasEntryFor<PingEvent>());
  EXPECT_EQ(bus.DelegateLookupCount(), 1);
}

TEST_F(EventManagerTest, ListenersShareTheRaisedEventObject) {
  bus.AddListener(EventDelegate<PingEvent>(&a, &Recorder::Double));
  bus.AddListener(EventDelegate<PingEvent>(&b, &Recorder::Double));
  PingEvent event;
  event.value = 3;
  // a turns 3 into 6 and b turns 6 into 12. With a copy per listener the event here would still
  // hold 3.
  bus.Raise(event);
  EXPECT_EQ(event.value, 12);
}

TEST_F(EventManagerTest, ExceptionFromAListenerReachesTheCallerAndStopsLaterOnes) {
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(b));
  bus.AddListener(Ping(c));
  // OnPing logs first, so "b1" is present although b throws, and "c1" is missing because the raise
  // ends there.
  b.action = [] { throw std::runtime_error("listener failed"); };
  EXPECT_THROW(Raise(1), std::runtime_error);

  b.action = nullptr;
  // The aborted raise must leave the bus usable: all three listeners are still registered and run
  // in order.
  Raise(2);
  EXPECT_THAT(log, ElementsAre("a1", "b1", "a2", "b2", "c2"));
  EXPECT_EQ(bus.DelegateLookupCount(), 3);
}

// The second delegate comes from a function because the recorders belong to the fixture and don't
// exist yet when the parameters are created.
struct IdentityCase {
  const char* name;
  EventDelegate<PingEvent> (*second)(Recorder& a, Recorder& b);
  bool sameListener;
};

class ListenerIdentityTest : public EventManagerTest,
                             public ::testing::WithParamInterface<IdentityCase> {};

TEST_P(ListenerIdentityTest, IsTheReceiverAndMemberFunctionPair) {
  const EventDelegate<PingEvent> first(&a, &Recorder::OnPing);
  const EventDelegate<PingEvent> second = GetParam().second(a, b);
  EXPECT_EQ(first == second, GetParam().sameListener);
  // Equal delegates must have equal hashes. Unequal ones may collide, so nothing is checked for
  // them.
  if (GetParam().sameListener) {
    EXPECT_EQ(std::hash<EventDelegate<PingEvent>>{}(first),
              std::hash<EventDelegate<PingEvent>>{}(second));
  }

  bus.AddListener(first);
  bus.AddListener(second);
  Raise(1);
  // Both handlers in the table log one entry per call, so the log size counts calls whichever
  // function is registered.
  const int expected = GetParam().sameListener ? 1 : 2;
  EXPECT_EQ(bus.DelegateLookupCount(), expected);
  EXPECT_EQ(static_cast<int>(log.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ListenerIdentityTest,
    ::testing::Values(IdentityCase{"SameReceiverSameFunction",
                                   [](Recorder& a, Recorder&) {
                                     return EventDelegate<PingEvent>(&a, &Recorder::OnPing);
                                   },
                                   true},
                      IdentityCase{"SameReceiverOtherFunction",
                                   [](Recorder& a, Recorder&) {
                                     return EventDelegate<PingEvent>(&a, &Recorder::OnPingAgain);
                                   },
                                   false},
                      IdentityCase{"OtherReceiverSameFunction",
                                   [](Recorder&, Recorder& b) {
                                     return EventDelegate<PingEvent>(&b, &Recorder::OnPing);
                                   },
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

enum class Edit { Remove, Add };

struct EditCase {
  const char* name;
  char actor;
  Edit edit;
  char target;
  std::vector<std::string> expected;  // a, b and c registered; two raises, values 1 and 2
};

class EditDuringRaiseTest : public EventManagerTest,
                            public ::testing::WithParamInterface<EditCase> {
 protected:
  // Cases name recorders by letter because their parameters are created before the fixture.
  // Letters other than a, b and c give d, which the test doesn't register at the start.
  Recorder& Named(char name) {
    switch (name) {
      case 'a':
        return a;
      case 'b':
        return b;
      case 'c':
        return c;
      default:
        return d;
    }
  }
};

TEST_P(EditDuringRaiseTest, TakesEffectFromTheNextRaise) {
  const EditCase& edit = GetParam();
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(b));
  bus.AddListener(Ping(c));
  Recorder& target = Named(edit.target);
  // The action stays set for both raises, so an actor still registered repeats its edit in the
  // second. Removing a missing listener or adding a present one changes nothing, so the expected
  // logs hold.
  Named(edit.actor).action = [&] {
    if (edit.edit == Edit::Remove) {
      bus.RemoveListener(Ping(target));
    } else {
      bus.AddListener(Ping(target));
    }
  };

  Raise(1);
  Raise(2);
  EXPECT_EQ(log, edit.expected);
}

// The first raise calls the same three listeners in every row. With "RemovesALaterOne", c still
// logs "c1" after a has removed it and only "c2" is missing; with "AddsANewOne", d logs "d2" but
// no "d1".
INSTANTIATE_TEST_SUITE_P(
    Edits, EditDuringRaiseTest,
    ::testing::Values(
        EditCase{"RemovesItself", 'a', Edit::Remove, 'a', {"a1", "b1", "c1", "b2", "c2"}},
        EditCase{"RemovesALaterOne", 'a', Edit::Remove, 'c', {"a1", "b1", "c1", "a2", "b2"}},
        EditCase{"RemovesAnEarlierOne", 'c', Edit::Remove, 'a', {"a1", "b1", "c1", "b2", "c2"}},
        EditCase{"AddsANewOne", 'b', Edit::Add, 'd', {"a1", "b1", "c1", "a2", "b2", "c2", "d2"}},
        EditCase{"AddsARegisteredOne", 'c', Edit::Add, 'a', {"a1", "b1", "c1", "a2", "b2", "c2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventManagerTest, DestroyedReceiverIsSkippedAndDroppedAtTheNextRaise) {
  ReceiverSlot slot;
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(slot.Create("w", &log)));
  Raise(1);

  slot.Destroy();
  // Destruction alone doesn't shrink the bus. The dead listener is counted until the next raise,
  // which skips it and brings the count from 2 to 1.
  EXPECT_EQ(bus.DelegateLookupCount(), 2);
  Raise(2);
  EXPECT_EQ(bus.DelegateLookupCount(), 1);
  EXPECT_THAT(log, ElementsAre("a1", "w1", "a2"));
}

TEST_F(EventManagerTest, DroppingTheLastListenerRemovesTheEntry) {
  ReceiverSlot slot;
  bus.AddListener(Ping(slot.Create("w", &log)));
  slot.Destroy();
  Raise(1);

  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(bus.DelegateLookupCount(), 0);
  // Dropping a dead receiver cleans up as RemoveListener does: no empty entry is left.
  EXPECT_FALSE(bus.HasEntryFor<PingEvent>());
}

TEST_F(EventManagerTest, ReceiverDestroyedByAnEarlierListenerIsSkipped) {
  ReceiverSlot slot;
  bus.AddListener(Ping(a));
  bus.AddListener(Ping(slot.Create("w", &log)));
  // w is alive when the raise begins and dead when its turn comes, so liveness has to be checked
  // right before each call. This differs from RemoveListener during a raise, after which the
  // removed listener still gets its call.
  a.action = [&] { slot.Destroy(); };
  Raise(1);

  EXPECT_THAT(log, ElementsAre("a1"));
  EXPECT_EQ(bus.DelegateLookupCount(), 1);
}

TEST_F(EventManagerTest, NewObjectAtADeadReceiversAddressCanRegister) {
  ReceiverSlot slot;
  bus.AddListener(Ping(slot.Create("w", &log)));
  slot.Destroy();

  // No raise has happened since w died, so its entry may still be held, with the same address and
  // member function as v. Treating v as a duplicate of it would lose the registration and "v1"
  // with it.
  bus.AddListener(Ping(slot.Create("v", &log)));
  Raise(1);
  EXPECT_THAT(log, ElementsAre("v1"));
  EXPECT_EQ(bus.DelegateLookupCount(), 1);
}

}  // namespace
