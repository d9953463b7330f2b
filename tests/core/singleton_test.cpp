/*
 * Checks how a singleton component picks its instance, sets it up once and treats further copies,
 * using a small engine world that each test builds anew. The manager classes differ in their
 * attribute or base and inherit counters that show which copy was set up. Tests spawn copies,
 * compare Instance() with a copy's address, and step the world where Start or deferred destruction
 * has to take effect. The last two tests call the creation hook directly on an inactive object to
 * reach the lookup, its error messages and its creation from a template.
 */
#include "core/singleton/singleton.h"

#include <gtest/gtest.h>

#include "core/singleton/serialized_singleton.h"
#include "engine/base/log.h"
#include "engine/world.h"

namespace singleton_test {

using Orvane::Core::Runtime::Singleton::SerializedSingleton;
using Orvane::Core::Runtime::Singleton::Singleton;
using Orvane::Core::Runtime::Singleton::SingletonAttribute;

// Counts Init and Start calls so a test can tell which copy was set up
template <class Self, class Base>
class Counting : public Base {
 public:
  int inits = 0;
  int starts = 0;
  bool startedAfterInit = false;
  void Start() override {
    ++starts;
    // Sampled at the moment Start runs, so it stays false if Init comes later or not at all.
    startedAfterInit = inits > 0;
  }

 protected:
  void Init() override { ++inits; }
};

class PlainManager : public Counting<PlainManager, Singleton<PlainManager>> {};

class PersistentManager : public Counting<PersistentManager, Singleton<PersistentManager>> {
 public:
  // The second argument sets this apart from FromTemplateManager, which names the same template.
  // With it, the tests expect the object to move to the dont-destroy-on-load scene and a second
  // copy to be destroyed.
  static constexpr SingletonAttribute kSingletonAttribute{"ManagerTemplate", true};
};

class UnnamedManager : public Counting<UnnamedManager, Singleton<UnnamedManager>> {
 public:
  static constexpr SingletonAttribute kSingletonAttribute{""};
};

class MissingTemplateManager
    : public Counting<MissingTemplateManager, Singleton<MissingTemplateManager>> {
 public:
  static constexpr SingletonAttribute kSingletonAttribute{"NoSuchTemplate"};
};

class FromTemplateManager : public Counting<FromTemplateManager, Singleton<FromTemplateManager>> {
 public:
  static constexpr SingletonAttribute kSingletonAttribute{"ManagerTemplate"};
};

class DictionaryManager
    : public Counting<DictionaryManager, SerializedSingleton<DictionaryManager>> {};

class SingletonTest : public ::testing::Test {
 protected:
  SingletonTest() : world_({CREW_ESCAPE_TEST_CONTENT_DIR "/core", {}}) {
    // Ties each class to a name that content can refer to. Spawn does not depend on this:
    // DictionaryManager is spawned without being registered.
    world_.types().Register<FromTemplateManager>("FromTemplateManager");
    world_.types().Register<PlainManager>("PlainManager");
    world_.types().Register<PersistentManager>("PersistentManager");
  }

  template <class T>
  T& Spawn(const std::string& name) {
    return world_.CreateGameObject(name).AddComponent<T>();
  }

  engine::World world_;
};

TEST_F(SingletonTest, InstanceIsAbsentUntilTheFirstCopyIsCreated) {
  // Instance() takes no world, so this would also fail if a copy from an earlier test's world
  // still counted as present.
  EXPECT_FALSE(PlainManager::Instance());
  auto& manager = Spawn<PlainManager>("Manager");
  ASSERT_TRUE(PlainManager::Instance());
  EXPECT_EQ(PlainManager::Instance().get(), &manager);
}

TEST_F(SingletonTest, InitRunsOnceInTheCreationHookBeforeStart) {
  auto& manager = Spawn<PlainManager>("Manager");
  EXPECT_EQ(manager.inits, 1);
  EXPECT_EQ(manager.starts, 0);
  // Two frames are needed: a Start that ran on every frame would be counted twice.
  world_.Step(0.016f);
  world_.Step(0.016f);
  EXPECT_EQ(manager.inits, 1);
  EXPECT_EQ(manager.starts, 1);
  EXPECT_TRUE(manager.startedAfterInit);
}

TEST_F(SingletonTest, SecondCopyOfAPersistentSingletonIsDestroyedAtTheEndOfTheFrame) {
  auto& first = Spawn<PersistentManager>("First");
  EXPECT_EQ(first.gameObject().scene(), &world_.scenes().dontDestroyOnLoadScene());

  auto& second = Spawn<PersistentManager>("Second");
  // The plain reference `second` dangles once the frame has ended, so survival is tested through
  // the Ref, which turns false instead.
  engine::Ref<PersistentManager> secondRef(&second);
  EXPECT_EQ(second.inits, 0);
  EXPECT_TRUE(secondRef) << "destruction waits for the end of the frame";
  EXPECT_EQ(PersistentManager::Instance().get(), &first);

  world_.Step(0.016f);
  EXPECT_FALSE(secondRef);
  EXPECT_EQ(PersistentManager::Instance().get(), &first);
  EXPECT_EQ(first.inits, 1);
}

TEST_F(SingletonTest, ANewCopyBecomesTheInstanceAfterTheOldOneDied) {
  auto& first = Spawn<PlainManager>("First");
  // From here on `first` refers to a destroyed component and must not be read.
  world_.DestroyImmediate(&first.gameObject());
  EXPECT_FALSE(PlainManager::Instance()) << "a handle to a destroyed copy tests absent";

  auto& second = Spawn<PlainManager>("Second");
  EXPECT_EQ(PlainManager::Instance().get(), &second);
  EXPECT_EQ(second.inits, 1);
}

TEST_F(SingletonTest, ReloadingASceneReplacesPlainSingletonsAndKeepsPersistentOnes) {
  ASSERT_TRUE(world_.scenes().LoadScene(0));
  // Both handles are taken before the reload. Afterwards one has to test absent and the other has
  // to equal the current instance.
  engine::Ref<PlainManager> plain = PlainManager::Instance();
  engine::Ref<PersistentManager> persistent = PersistentManager::Instance();
  ASSERT_TRUE(plain);
  ASSERT_TRUE(persistent);

  ASSERT_TRUE(world_.scenes().LoadScene(0));
  EXPECT_FALSE(plain) << "the plain singleton went with its scene";
  ASSERT_TRUE(PlainManager::Instance());
  // A count of 1 belongs to the newly loaded copy, because the one set up before the reload is
  // gone.
  EXPECT_EQ(PlainManager::Instance()->inits, 1);

  // The survivor is expected at index 0 and the newly loaded copy at index 1. That copy has zero
  // inits because it was turned down before any set-up.
  auto copies = world_.FindObjectsOfType<PersistentManager>();
  ASSERT_EQ(copies.size(), 2u) << "the scene's own copy lives until the end of the frame";
  EXPECT_EQ(copies[1]->inits, 0);
  world_.Step(0.016f);
  EXPECT_EQ(world_.FindObjectsOfType<PersistentManager>().size(), 1u);
  EXPECT_EQ(PersistentManager::Instance(), persistent);
  EXPECT_EQ(persistent->inits, 1);
}

TEST_F(SingletonTest, SerializedSingletonBehavesLikeSingleton) {
  auto& first = Spawn<DictionaryManager>("First");
  auto& second = Spawn<DictionaryManager>("Second");
  EXPECT_EQ(DictionaryManager::Instance().get(), &first);
  EXPECT_EQ(first.inits, 1);
  EXPECT_EQ(second.inits, 0);
}

// The lookup only fails when the creation hook runs on a copy the engine cannot find, which
// only a direct call can do: the copy below sits on an inactive object
template <class T>
void RunCreationHookUnfound(engine::World& world) {
  // The object must be inactive before the component is added. On an active one the hook would
  // already run inside AddComponent, and the direct call would be a second one.
  auto& object = world.CreateGameObject("Hidden");
  object.SetActive(false);
  object.AddComponent<T>().Awake();
}

TEST_F(SingletonTest, LookupErrorsNameTheType) {
  struct Case {
    void (*run)(engine::World&);
    std::string error;
  };
  // Messages are compared as whole strings, so spacing and punctuation count. Each class fails at
  // a different point: no attribute, an unnamed template, and a template name that finds nothing.
  const Case cases[] = {
      {&RunCreationHookUnfound<PlainManager>,
       "singleton_test.PlainManagerclass does not have SingletonAttribute ! Please add "
       "SingletonAttribute for singleton_test.PlainManager"},
      {&RunCreationHookUnfound<UnnamedManager>,
       "Cannot find prefab of singleton_test.UnnamedManager"},
      {&RunCreationHookUnfound<MissingTemplateManager>,
       "Cannot find prefab of singleton_test.MissingTemplateManager! Put prefab "
       "ofsingleton_test.MissingTemplateManager into Resources folder"},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case keeps the count at one, although all cases share a world and
    // their hidden objects stay in it.
    engine::LogCapture log;
    c.run(world_);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1) << c.error;
    EXPECT_EQ(log.Entries().front().message, c.error);
  }
  EXPECT_FALSE(PlainManager::Instance());
  EXPECT_FALSE(UnnamedManager::Instance());
  EXPECT_FALSE(MissingTemplateManager::Instance());
}

TEST_F(SingletonTest, LookupCreatesTheInstanceFromItsTemplateWhenNoneExists) {
  engine::LogCapture log;
  RunCreationHookUnfound<FromTemplateManager>(world_);
  auto instance = FromTemplateManager::Instance();
  ASSERT_TRUE(instance);
  // The created object is named after the type, so it cannot be confused with the "Hidden" object
  // whose hook started the lookup. That one is also inactive, unlike the instance checked next.
  EXPECT_EQ(instance->gameObject().name(), "singleton_test.FromTemplateManager");
  EXPECT_TRUE(instance->gameObject().activeInHierarchy());
  EXPECT_EQ(instance->inits, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace singleton_test
