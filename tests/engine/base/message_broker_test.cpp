// Tests for the typed message broker: delivery, snapshot semantics while publishing, disposal.
#include "engine/base/message_broker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The order matters because Record writes the enumerator as an integer: Intro is 0, Play is 1 and
// Outro is 2, so "a:1" means that handler a received Play.
enum class Phase { Intro, Play, Outro };
enum class Alarm { Raised };
struct Base {
  int value = 0;
};
struct Derived : Base {};

class MessageBrokerTest : public ::testing::Test {
 protected:
  // Subscribes a handler that records "<name>:<phase>"
  Subscription Record(const std::string& name) {
    // The name is captured by value because the parameter may refer to a temporary, while the
    // handler runs at a later Publish. The fixture is captured by pointer.
    return broker.Subscribe<Phase>([this, name](const Phase& phase) {
      received.push_back(name + ":" + std::to_string(static_cast<int>(phase)));
    });
  }

  MessageBroker broker;
  std::vector<std::string> received;
};

TEST_F(MessageBrokerTest, DeliversInSubscriptionOrderBeforePublishReturns) {
  Record("a");
  Record("b");
  Record("c");
  broker.Publish(Phase::Play);
  EXPECT_THAT(received, ElementsAre("a:1", "b:1", "c:1"));
}

TEST_F(MessageBrokerTest, DeliversOnlyToSubscribersOfExactlyTheType) {
  Record("phase");
  int alarms = 0;
  int bases = 0;
  Subscription alarm = broker.Subscribe<Alarm>([&](const Alarm&) { ++alarms; });
  Subscription base = broker.Subscribe<Base>([&](const Base&) { ++bases; });

  broker.Publish(Alarm::Raised);
  // The message type is deduced as Derived here, so a Base subscriber hears nothing even though a
  // Derived converts to a Base.
  broker.Publish(Derived{});
  EXPECT_THAT(received, IsEmpty());
  EXPECT_EQ(alarms, 1);
  EXPECT_EQ(bases, 0);

  // Naming the template argument publishes the same object as a Base, so bases goes from 0 to 1.
  broker.Publish<Base>(Derived{});
  EXPECT_EQ(bases, 1);
}

TEST_F(MessageBrokerTest, PublishingWithoutSubscribersDoesNothing) {
  broker.Publish(Phase::Intro);
  EXPECT_THAT(received, IsEmpty());
}

TEST_F(MessageBrokerTest, SubscriberAddedDuringPublishGetsOnlyTheNextMessage) {
  std::vector<Subscription> late;
  Subscription adder = broker.Subscribe<Phase>([&](const Phase&) {
    // The check keeps this handler to one added subscription; without it the Play message would
    // add another.
    if (late.empty()) late.push_back(Record("late"));
  });
  broker.Publish(Phase::Intro);
  EXPECT_THAT(received, IsEmpty());
  broker.Publish(Phase::Play);
  EXPECT_THAT(received, ElementsAre("late:1"));
}

TEST_F(MessageBrokerTest, SubscriberDisposedDuringPublishStillGetsTheCurrentMessage) {
  Subscription victim;
  // The disposer subscribes before the victim and so runs first. During Intro it disposes the
  // victim, which still receives that message as "victim:0" but misses Play.
  Subscription disposer = broker.Subscribe<Phase>([&](const Phase&) { victim.Dispose(); });
  victim = Record("victim");
  broker.Publish(Phase::Intro);
  broker.Publish(Phase::Play);
  EXPECT_THAT(received, ElementsAre("victim:0"));
}

TEST_F(MessageBrokerTest, DisposeStopsOnlyThatSubscription) {
  Subscription a = Record("a");
  Record("b");
  a.Dispose();
  broker.Publish(Phase::Outro);
  // A second Dispose on the same token must change nothing, so b still receives the next message.
  a.Dispose();
  broker.Publish(Phase::Intro);
  EXPECT_THAT(received, ElementsAre("b:2", "b:0"));
}

TEST_F(MessageBrokerTest, DroppingOrMovingTheTokenKeepsTheSubscription) {
  { Record("dropped"); }
  Subscription first = Record("moved");
  Subscription second = std::move(first);
  // The move handed the subscription to second, so disposing the moved-from token must not end it.
  first.Dispose();
  broker.Publish(Phase::Play);
  EXPECT_THAT(received, ElementsAre("dropped:1", "moved:1"));

  second.Dispose();
  received.clear();
  broker.Publish(Phase::Play);
  EXPECT_THAT(received, ElementsAre("dropped:1"));
}

TEST_F(MessageBrokerTest, ClearDropsEverySubscriptionAndLeavesTokensHarmless) {
  Subscription a = Record("a");
  broker.Clear();
  broker.Publish(Phase::Play);
  EXPECT_THAT(received, IsEmpty());

  // Disposing a token that outlived Clear has no effect, and the broker still accepts new
  // subscriptions afterwards.
  a.Dispose();
  Record("after");
  broker.Publish(Phase::Play);
  EXPECT_THAT(received, ElementsAre("after:1"));
}

}  // namespace
}  // namespace engine
