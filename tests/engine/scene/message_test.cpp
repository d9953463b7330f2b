// Tests for by-name messages: operations declared in Reflect, SendMessage and BroadcastMessage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/world.h"

namespace engine {
namespace {

// Every received message as "object:component:message", in arrival order
std::vector<std::string> received;

// The ordinary receiver of these tests. Each operation appends one entry that starts with the
// object's name, so a test can check who received a message and in what order by comparing the
// whole vector.
class Spawnable : public Component {
 public:
  // Reflected next to the two messages, so the cloning test can show that a data field still
  // travels when the same Reflect also declares operations.
  int power = 1;

  void OnSpawn() { received.push_back(name() + ":Spawnable:OnSpawn"); }
  void OnDespawn() { received.push_back(name() + ":Spawnable:OnDespawn"); }

  template <class V>
  void Reflect(V& v) {
    v("power", power);
    // The string is the key a sender uses and need not match the C++ name; the member pointer is
    // what delivery calls.
    v.Message("OnSpawn", &Spawnable::OnSpawn);
    v.Message("OnDespawn", &Spawnable::OnDespawn);
  }
};

// Declares its operation on the base: the registered type still receives it
class Base : public Component {
 public:
  void OnSpawn() { received.push_back(name() + ":Base:OnSpawn"); }
};
class Derived : public Base {
 public:
  template <class V>
  void Reflect(V& v) {
    // The pointer has the type of a Base member, not a Derived one, so Message has to accept
    // operations inherited from a base class.
    v.Message("OnSpawn", &Base::OnSpawn);
  }
};

// Has an operation of that name but never declares it
class Silent : public Component {
 public:
  void OnSpawn() { received.push_back(name() + ":Silent:OnSpawn"); }
  template <class V>
  void Reflect(V&) {}
};

// Destroys the next component of its object when it receives the message
class Killer : public Component {
 public:
  // Changes the object's component list twice while the message is still being delivered. The
  // object must already hold a Spawnable, because that is the component it looks up and destroys.
  void OnSpawn() {
    received.push_back(name() + ":Killer:OnSpawn");
    world().DestroyImmediate(gameObject().GetComponent<Spawnable>());
    // Leaves the object with one live Spawnable again, but a new one that did not exist when
    // delivery began.
    gameObject().AddComponent<Spawnable>();
  }
  template <class V>
  void Reflect(V& v) {
    v.Message("OnSpawn", &Killer::OnSpawn);
  }
};

class Throwing : public Component {
 public:
  // Throws before recording anything, so this receiver can be noticed only through the log.
  void OnSpawn() { throw std::runtime_error("spawn failed"); }
  template <class V>
  void Reflect(V& v) {
    v.Message("OnSpawn", &Throwing::OnSpawn);
  }
};

// Inherits Reflect and both operations but is never passed to Register. The tests expect it to
// receive nothing: a declaration counts for the registered type, not for C++ subclasses of it.
class Unregistered : public Spawnable {};

class MessageTest : public ::testing::Test {
 protected:
  MessageTest() {
    // The vector is shared by the whole file while the fixture is made anew for each test, so
    // entries of an earlier test would otherwise leak into this one.
    received.clear();
    world_.types().Register<Spawnable>("Spawnable");
    world_.types().Register<Derived>("Derived");
    world_.types().Register<Silent>("Silent");
    world_.types().Register<Killer>("Killer");
    world_.types().Register<Throwing>("Throwing");
  }

  World world_;
};

TEST_F(MessageTest, TheRegistryKeepsOnlyDeclaredOperations) {
  const auto& messages = world_.types().Find("Spawnable")->messages;
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages.contains("OnSpawn"));
  EXPECT_TRUE(messages.contains("OnDespawn"));
  // Silent is registered and does have an OnSpawn method, yet its list is empty, because the
  // registry learns of operations only through Reflect.
  EXPECT_TRUE(world_.types().Find("Silent")->messages.empty());
}

TEST_F(MessageTest, SendMessageReachesDeclaringComponentsInOrderDisabledOnesToo) {
  GameObject& object = world_.CreateGameObject("A");
  object.AddComponent<Spawnable>();
  object.AddComponent<Silent>();
  object.AddComponent<Unregistered>();
  // Disabling a component does not stop messages. Its entry reads "Base" because the text comes
  // from the inherited function body.
  object.AddComponent<Derived>().SetEnabled(false);
  object.AddComponent<Spawnable>();

  EXPECT_TRUE(object.SendMessage("OnSpawn"));
  // Five components give three entries: Silent declares nothing and Unregistered is unknown to the
  // registry. The two Spawnables keep their places on either side of Derived.
  EXPECT_EQ(received, (std::vector<std::string>{"A:Spawnable:OnSpawn", "A:Base:OnSpawn",
                                                "A:Spawnable:OnSpawn"}));
}

TEST_F(MessageTest, NoReceiverIsSilentAndReportedByTheResult) {
  LogCapture log;
  GameObject& object = world_.CreateGameObject("A");
  object.AddComponent<Silent>();
  object.AddComponent<Unregistered>();

  EXPECT_FALSE(object.SendMessage("OnSpawn"));
  // A name that no type declares gives the same quiet false as a known message without a receiver
  // here.
  EXPECT_FALSE(object.SendMessage("NoSuchOperation"));
  EXPECT_TRUE(received.empty());
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MessageTest, BroadcastReachesActiveDescendantsParentsFirst) {
  GameObject& root = world_.CreateGameObject("Root");
  GameObject& child = world_.CreateGameObject("Child", &root.transform());
  GameObject& grandchild = world_.CreateGameObject("Grandchild", &child.transform());
  GameObject& hidden = world_.CreateGameObject("Hidden", &root.transform());
  GameObject& belowHidden = world_.CreateGameObject("BelowHidden", &hidden.transform());
  // Components are added grandchild first, so the expected parents-first order can come only from
  // walking the hierarchy, not from the order of creation.
  for (GameObject* object : {&grandchild, &child, &root, &hidden, &belowHidden}) {
    object->AddComponent<Spawnable>();
  }
  // Only Hidden is switched off itself. BelowHidden is left out because its parent is inactive, so
  // five receivers shrink to three.
  hidden.SetActive(false);

  EXPECT_TRUE(root.BroadcastMessage("OnSpawn"));
  EXPECT_EQ(received, (std::vector<std::string>{"Root:Spawnable:OnSpawn", "Child:Spawnable:OnSpawn",
                                                "Grandchild:Spawnable:OnSpawn"}));

  received.clear();
  // The same root without the broadcast: one entry instead of three, as SendMessage stays on its
  // own object.
  EXPECT_TRUE(root.SendMessage("OnSpawn"));
  EXPECT_EQ(received, std::vector<std::string>{"Root:Spawnable:OnSpawn"});
}

TEST_F(MessageTest, AnInactiveObjectReceivesNothing) {
  GameObject& object = world_.CreateGameObject("A");
  object.AddComponent<Spawnable>();
  object.SetActive(false);

  // Unlike a disabled component, which still receives, an inactive object drops the message and
  // reports that nobody got it.
  EXPECT_FALSE(object.SendMessage("OnSpawn"));
  EXPECT_FALSE(object.BroadcastMessage("OnSpawn"));
  EXPECT_TRUE(received.empty());
}

TEST_F(MessageTest, ReceiversAreFixedBeforeTheFirstCall) {
  GameObject& object = world_.CreateGameObject("A");
  // Killer has to be added before Spawnable, so that it runs first and the destroyed component is
  // still waiting for its turn.
  object.AddComponent<Killer>();
  object.AddComponent<Spawnable>();

  object.SendMessage("OnSpawn");

  // The destroyed component is skipped and the one added during delivery waits for the next
  EXPECT_EQ(received, std::vector<std::string>{"A:Killer:OnSpawn"});
  received.clear();
  // Killer does not declare OnDespawn, so the single entry must come from the Spawnable added
  // during the first delivery. Two entries would mean that the old one was still there.
  object.SendMessage("OnDespawn");
  EXPECT_EQ(received, std::vector<std::string>{"A:Spawnable:OnDespawn"});
}

TEST_F(MessageTest, AFailingReceiverIsLoggedAndTheOthersStillReceive) {
  LogCapture log;
  GameObject& object = world_.CreateGameObject("A");
  object.AddComponent<Throwing>();
  object.AddComponent<Spawnable>();

  // The result is true although the first receiver threw: the exception neither reaches the sender
  // nor ends the delivery.
  EXPECT_TRUE(object.SendMessage("OnSpawn"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "spawn failed"));
  EXPECT_EQ(received, std::vector<std::string>{"A:Spawnable:OnSpawn"});
}

TEST_F(MessageTest, DeclaredMessagesDoNotDisturbCloningFields) {
  GameObject& original = world_.CreateGameObject("Effect");
  // Must differ from the default of 1, or a clone that lost the field would still pass.
  original.AddComponent<Spawnable>().power = 7;

  GameObject* copy = world_.Instantiate(original);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->GetComponent<Spawnable>(), nullptr);
  EXPECT_EQ(copy->GetComponent<Spawnable>()->power, 7);
  EXPECT_TRUE(copy->SendMessage("OnSpawn"));
  // One entry with the clone's name shows that the message reached the copy and not the object it
  // was made from.
  EXPECT_EQ(received, std::vector<std::string>{"Effect(Clone):Spawnable:OnSpawn"});
}

}  // namespace
}  // namespace engine
