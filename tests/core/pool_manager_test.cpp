// Tests for FastPoolManager and FastPoolExtensions: the one manager, predefined pools, creating,
// finding and destroying pools, and the shorthand by template or pool ID.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/fast_pool_extensions.h"
#include "engine/base/log.h"
#include "pool_fixture.h"

namespace pool_test {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;
namespace Extensions = Orvane::Core::Runtime::Pool::FastPoolExtensions;

// Adds two helpers to the shared pool fixture: one loads a manager from JSON content, the other
// counts pooled copies in the world. The manager calls under test are static and resolve to the
// live manager, so a test makes that manager first, acts through CreatePool, GetPool or
// DestroyPool, and reads the outcome from the registry returned by Pools(), from Cached() on a
// pool, or from the captured log.
class FastPoolManagerTest : public PoolFixture {
 protected:
  // A manager built from content whose predefined pools are `pools`
  FastPoolManager* BuildManager(json pools) {
    // A braced list of pairs that start with a string becomes a JSON object, so the component list
    // is wrapped in json::array to stay an array even with its single entry.
    json root = {
        {"name", "PoolManager"},
        {"components",
         json::array({{{"type", "FastPoolManager"}, {"predefinedPools", std::move(pools)}}})}};
    engine::Template scene("managers.json", json::array({root}), false);
    GameObject* built = world_.Instantiate(scene);
    // A null result from Instantiate is passed on as null, so callers assert on one pointer before
    // they dereference the manager.
    return built ? built->GetComponent<FastPoolManager>() : nullptr;
  }

  // Copies of `name` anywhere in the world, the scene copy included
  int CountCopies(const std::string& name) {
    int count = 0;
    // Copies are found through the InterfaceProbe they carry. The true argument has to bring in
    // inactive objects too, because scene copies and cached copies are inactive and the expected
    // counts include them.
    for (auto* probe : world_.FindObjectsOfType<InterfaceProbe>(true)) {
      const std::string& object = probe->gameObject().name();
      // The prefix match lets "Effect" count "Effect_SceneSource" as well as the clones. It would
      // also count an unrelated object whose name starts the same way, so template names in one
      // test must not be prefixes of each other.
      count += object.starts_with(name) ? 1 : 0;
    }
    return count;
  }
};

TEST_F(FastPoolManagerTest, TheFirstManagerStaysTheOnlyInstance) {
  FastPoolManager& first = MakeManager();
  EXPECT_EQ(FastPoolManager::Instance().get(), &first);
  // The empty registry is the baseline: when it is still empty at the end, the second manager has
  // added nothing to it.
  EXPECT_TRUE(FastPoolManager::Pools().empty());

  AddToResources("Effect");
  // The capture has to exist before the second manager is built, since the error is logged while
  // its content is instantiated.
  LogCapture log;
  FastPoolManager* second =
      BuildManager(json::array({{{"sourcePrefab", "Effect"}, {"PreloadCount", 2}}}));
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "You cannot have more than one instance of FastPoolManager in the "
                           "scene!"));
  EXPECT_EQ(FastPoolManager::Instance().get(), &first);
  // The second manager's pools make no copies and register nowhere
  EXPECT_TRUE(second->predefinedPools.empty());
  // An accepted warm pool with PreloadCount 2 would leave three matching objects, the scene copy
  // and two clones. Zero shows that the pool was dropped before its Init.
  EXPECT_EQ(CountCopies("Effect"), 0);
  EXPECT_TRUE(FastPoolManager::Pools().empty());
}

// Four entries go in and two pools come out. Effect takes ID 7, the first Other is turned away
// because 7 is taken, the entry without a prefab is rejected, and the last Other is registered
// under its template's instance ID.
TEST_F(FastPoolManagerTest, PredefinedPoolsAreReadFromContentAndRegisteredByID) {
  AddToResources("Effect");
  AddToResources("Other");
  LogCapture log;
  // The order of the entries matters, because the first pool to claim an ID keeps it. The Effect
  // entry sets its fields to distinct values so that the checks below can tell that they were read
  // from the content.
  FastPoolManager* manager = BuildManager(json::array({
      {{"sourcePrefab", "Effect"},
       {"PreloadCount", 2},
       {"Capacity", 4},
       {"ParentOnCache", true},
       {"NotificationType", 1},
       {"WarmOnLoad", false},
       {"useCustomID", true},
       {"customID", 7}},
      {{"sourcePrefab", "Other"}, {"PreloadCount", 1}, {"useCustomID", true}, {"customID", 7}},
      {{"PreloadCount", 1}},
      {{"sourcePrefab", "Other"}},
  }));
  ASSERT_NE(manager, nullptr);
  // The list is emptied once its entries have been handled; from then on the pools are reached
  // through the registry.
  EXPECT_TRUE(manager->predefinedPools.empty());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Creating pool with null prefab!"));
  EXPECT_TRUE(log.Contains(LogLevel::Error,
                           "FastPoolManager has a several pools with the same ID. Please make "
                           "sure that all your pools have unique IDs"));

  const auto& pools = FastPoolManager::Pools();
  ASSERT_EQ(pools.size(), 2u);
  const FastPool& effect = *pools.at(7);
  // WarmOnLoad is false here, so the pool clones straight from the template and keeps its plain
  // name. The last Other pool leaves the flag at its default and reports "Other_SceneSource".
  EXPECT_EQ(effect.Name(), "Effect");
  EXPECT_EQ(effect.Cached(), 2);
  EXPECT_EQ(effect.Capacity, 4);
  EXPECT_TRUE(effect.ParentOnCache);
  EXPECT_EQ(effect.NotificationType, PoolItemNotificationType::Interface);
  // The last entry has no custom ID, so its registry key is the instance ID of the loaded
  // template, which the test can learn only by loading the same resource.
  const engine::Template* other = world_.resources().Load<engine::Template>("Other");
  EXPECT_EQ(pools.at(other->GetInstanceID())->Name(), "Other_SceneSource");
  // The duplicate ran its Init before it was turned away: its preloaded copy exists
  EXPECT_EQ(CountCopies("Other"), 3);
}

TEST_F(FastPoolManagerTest, CreatePoolRegistersANewPoolOrReturnsTheExistingOne) {
  FastPoolManager& manager = MakeManager();
  const engine::Template& effect = MakeTemplate("Effect");

  auto pool = FastPoolManager::CreatePool(effect, true, 2, 3);
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->ID(), effect.GetInstanceID());
  EXPECT_EQ(FastPoolManager::Pools().at(pool->ID()), pool);
  // The manager's object is the root: the scene copy sits under it
  ASSERT_EQ(manager.transform().childCount(), 1u);
  EXPECT_EQ(manager.transform().GetChild(0)->gameObject()->name(), "Effect_SceneSource");

  // The warm flag, the preload count and the cap all differ from the first call, so the checks
  // that follow show that an existing pool is returned with its settings untouched.
  auto again = FastPoolManager::CreatePool(effect, false, 9, 9);
  EXPECT_EQ(again, pool);
  EXPECT_EQ(again->PreloadCount, 2);
  EXPECT_EQ(again->Capacity, 3);
  EXPECT_TRUE(again->WarmOnLoad);

  // A custom ID opens a second pool for a template that already has one, so the same template can
  // be pooled under several keys.
  auto custom = FastPoolManager::CreatePool(11, effect, false, 0, 0);
  ASSERT_NE(custom, nullptr);
  EXPECT_NE(custom, pool);
  EXPECT_EQ(custom->ID(), 11);
  // The ID alone decides the lookup: 11 is taken, so the pool of Effect comes back although
  // another template is passed.
  EXPECT_EQ(FastPoolManager::CreatePool(11, MakeTemplate("Other"), true, 1, 1), custom);
}

TEST_F(FastPoolManagerTest, CreatingWithoutATemplateFails) {
  MakeManager();
  LogCapture log;
  EXPECT_EQ(FastPoolManager::CreatePool(nullptr, true, 1, 0), nullptr);
  EXPECT_EQ(FastPoolManager::CreatePool(3, nullptr, true, 1, 0), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Creating pool with null object"));

  log.Clear();
  // The component form returns null for a null component without logging, unlike the two calls
  // above. The log was cleared first so that their two errors cannot hide a new one.
  EXPECT_EQ(FastPoolManager::CreatePoolC<InterfaceProbe>(nullptr, true, 1, 0), nullptr);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_TRUE(FastPoolManager::Pools().empty());
}

TEST_F(FastPoolManagerTest, CreatePoolCPoolsTheComponentsObject) {
  MakeManager();
  auto& probe = world_.CreateGameObject("Live").AddComponent<InterfaceProbe>();
  auto pool = FastPoolManager::CreatePoolC(&probe, false, 1, 0);
  ASSERT_NE(pool, nullptr);
  // The key is the instance ID of the component's GameObject, not of the component, so two
  // components on one object lead to the same pool.
  EXPECT_EQ(pool->ID(), probe.gameObject().GetInstanceID());
  EXPECT_EQ(pool->Cached(), 1);
}

TEST_F(FastPoolManagerTest, GetPoolCreatesMissingPoolsWithItsDefaults) {
  MakeManager();
  // Each case gets its own source, since a shared template would let the pool made by an earlier
  // case answer a later one.
  const engine::Template& byTemplate = MakeTemplate("ByTemplate");
  const engine::Template& byCount = MakeTemplate("ByCount");
  const engine::Template& byID = MakeTemplate("ByID");
  auto& component = world_.CreateGameObject("ByComponent").AddComponent<InterfaceProbe>();

  // The call is stored as a closure because it runs twice per case: the first run creates the
  // pool, the second must return that same pool.
  struct Case {
    const char* name;
    std::function<std::shared_ptr<FastPool>()> get;
    int expectedID;
    int expectedPreload;
  };
  const Case cases[] = {
      {"template", [&] { return FastPoolManager::GetPool(byTemplate, false); },
       byTemplate.GetInstanceID(), 5},
      {"template and count", [&] { return FastPoolManager::GetPool(byCount, 2, false); },
       byCount.GetInstanceID(), 2},
      {"id", [&] { return FastPoolManager::GetPool(21, byID, false); }, 21, 0},
      {"component", [&] { return FastPoolManager::GetPool(&component, false); },
       component.gameObject().GetInstanceID(), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto pool = c.get();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->ID(), c.expectedID);
    // The closures pass false as their last argument and the pools are still warm. Without an
    // explicit count the template form preloads 5 copies, while the ID and component forms preload
    // none.
    EXPECT_TRUE(pool->WarmOnLoad);
    EXPECT_EQ(pool->PreloadCount, c.expectedPreload);
    EXPECT_EQ(pool->Cached(), c.expectedPreload);
    EXPECT_EQ(pool->Capacity, 0);
    EXPECT_EQ(c.get(), pool);
  }
  // Four cases with two calls each leave four pools, so the repeated calls registered nothing.
  EXPECT_EQ(FastPoolManager::Pools().size(), 4u);
}

TEST_F(FastPoolManagerTest, GetPoolForNothingFails) {
  MakeManager();
  GameObject& gone = world_.CreateGameObject("Gone");
  auto& goneComponent = gone.AddComponent<InterfaceProbe>();
  // From here on the two references serve only to form pointers to dead objects. Each lookup must
  // detect that the object is gone and log one error, which gives the four errors counted below.
  world_.DestroyImmediate(&gone);

  LogCapture log;
  EXPECT_EQ(FastPoolManager::GetPool(nullptr, true), nullptr);
  EXPECT_EQ(FastPoolManager::GetPool(ObjectTemplate(&gone), true), nullptr);
  EXPECT_EQ(FastPoolManager::GetPool(ObjectTemplate(), 3, true), nullptr);
  EXPECT_EQ(FastPoolManager::GetPool(&goneComponent, true), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to get pool for null object"));
  EXPECT_TRUE(FastPoolManager::Pools().empty());
}

TEST_F(FastPoolManagerTest, CreatPoolIfNotExistedAlwaysMakesAWarmPool) {
  MakeManager();
  const engine::Template& effect = MakeTemplate("Effect");
  LogCapture log;
  FastPoolManager::CreatPoolIfNotExisted(nullptr, false, 1, 0);
  EXPECT_TRUE(log.Entries().empty());

  FastPoolManager::CreatPoolIfNotExisted(effect, false, 2, 3);
  auto pool = FastPoolManager::Pools().at(effect.GetInstanceID());
  EXPECT_TRUE(pool->WarmOnLoad);
  EXPECT_EQ(pool->Cached(), 2);
  EXPECT_EQ(pool->Capacity, 3);

  // The pool exists by now, so the larger numbers have no effect: the cache stays at 2 and the
  // registry keeps the same pool.
  FastPoolManager::CreatPoolIfNotExisted(effect, true, 9, 9);
  EXPECT_EQ(FastPoolManager::Pools().at(effect.GetInstanceID()), pool);
  EXPECT_EQ(pool->Cached(), 2);
}

TEST_F(FastPoolManagerTest, DestroyPoolClearsAndUnregistersIt) {
  MakeManager();
  auto pool = FastPoolManager::CreatePool(MakeTemplate("Effect"), false, 0, 0);
  Ref<GameObject> cached(pool->FastInstantiate());
  pool->FastDestroy(cached);

  FastPoolManager::DestroyPool(pool);
  // Destroying a null pool is accepted and leaves the registry as it is.
  FastPoolManager::DestroyPool(nullptr);
  EXPECT_TRUE(FastPoolManager::Pools().empty());
  EXPECT_EQ(pool->Cached(), 0);
  // ClearCache empties the count at once, but the copies themselves go away with the frame, so the
  // reference tests false only after a step.
  Step();
  EXPECT_FALSE(cached);
  // A kept handle still works
  EXPECT_NE(pool->FastInstantiate(), nullptr);
}

TEST_F(FastPoolManagerTest, CoDestroyPoolSlowlyClearsPoolsInTurnOneCopyAFrame) {
  FastPoolManager& manager = MakeManager();
  std::vector<std::shared_ptr<FastPool>> pools;
  for (const char* name : {"A", "B"}) {
    auto pool = FastPoolManager::CreatePool(MakeTemplate(name), false, 0, 0);
    // Both copies are taken before either is given back. Returning the first one at once would
    // make the second call hand out the same copy, leaving one cached instead of two.
    std::vector<GameObject*> copies{pool->FastInstantiate(), pool->FastInstantiate()};
    for (GameObject* copy : copies) pool->FastDestroy(copy);
    pools.push_back(pool);
  }
  manager.StartCoroutine(manager.CoDestroyPoolSlowly());

  // One copy per frame, the first registered pool emptied before the second starts
  struct Left {
    int first;
    int second;
  };
  for (Left left : {Left{1, 2}, Left{0, 2}, Left{0, 1}, Left{0, 0}}) {
    Step();
    EXPECT_EQ(pools[0]->Cached(), left.first);
    EXPECT_EQ(pools[1]->Cached(), left.second);
  }
  // The routine empties the caches but leaves both pools registered, so they can go on being used.
  EXPECT_EQ(FastPoolManager::Pools().size(), 2u);
}

TEST_F(FastPoolManagerTest, WithoutAManagerTheStaticOperationsRaiseTheMissingReference) {
  const engine::Template& effect = MakeTemplate("Effect");
  // Instance() can be tested without a manager, whereas the operations that need one throw.
  EXPECT_FALSE(FastPoolManager::Instance());
  EXPECT_THROW(FastPoolManager::GetPool(effect, true), engine::MissingReferenceError);
  EXPECT_THROW(FastPoolManager::CreatePool(effect, true, 0, 0), engine::MissingReferenceError);
  EXPECT_THROW(FastPoolManager::Pools(), engine::MissingReferenceError);
}

TEST_F(FastPoolManagerTest, ADestroyedManagerTestsAbsent) {
  FastPoolManager& manager = MakeManager();
  world_.DestroyImmediate(&manager.gameObject());
  EXPECT_FALSE(FastPoolManager::Instance());
}

// Prepares a manager and one template for each test, because the extension functions find or
// create their pool through the static manager calls.
class FastPoolExtensionsTest : public FastPoolManagerTest {
 protected:
  // Reference members must be bound in the initializer list. They are bound in the order of their
  // declaration, so the manager exists before the template is made.
  FastPoolExtensionsTest() : manager_(MakeManager()), effect_(MakeTemplate("Effect")) {}

  FastPoolManager& manager_;
  const engine::Template& effect_;
};

TEST_F(FastPoolExtensionsTest, HandOutsGoThroughTheTemplatesOrTheIDsPool) {
  GameObject& holder = world_.CreateGameObject("Holder");
  const glm::vec3 spot{1.0f, 2.0f, 3.0f};
  const glm::quat still{1.0f, 0.0f, 0.0f, 0.0f};

  GameObject* a = Extensions::FastInstantiate(effect_, &holder.transform());
  GameObject* b = Extensions::FastInstantiate(effect_, spot, still, nullptr);
  GameObject* c = Extensions::FastInstantiate(effect_, 30, &holder.transform());
  GameObject* d = Extensions::FastInstantiate(effect_, 30, spot, still, nullptr);
  for (GameObject* copy : {a, b, c, d}) ASSERT_NE(copy, nullptr);
  EXPECT_EQ(a->transform().parent(), &holder.transform());
  EXPECT_EQ(b->transform().localPosition(), spot);
  EXPECT_EQ(d->transform().localPosition(), spot);

  auto byTemplate = FastPoolManager::Pools().at(effect_.GetInstanceID());
  auto byID = FastPoolManager::Pools().at(30);
  // The template's pool preloads 5 copies; the ID's pool none
  EXPECT_EQ(byTemplate->Cached(), 3);
  // Both copies for ID 30 had to be cloned, as its pool starts empty. The template's pool gave two
  // of its five, which leaves the 3 checked above.
  EXPECT_EQ(byID->Cached(), 0);
}

TEST_F(FastPoolExtensionsTest, GivingBackFindsThePoolByTemplateComponentPoolOrID) {
  auto byTemplate = FastPoolManager::GetPool(effect_, false);
  auto& probe = world_.CreateGameObject("Live").AddComponent<InterfaceProbe>();
  auto byComponent = FastPoolManager::GetPool(&probe, false);
  // Pools of templates are keyed by the template's instance ID: a loose ID must not be one
  const int looseID = effect_.GetInstanceID() + 1000;
  auto byID = FastPoolManager::GetPool(looseID, effect_, false);

  // The copy is taken while the arguments are evaluated, so each of these lines is a full round
  // trip through a pool.
  Extensions::FastDestroy(byTemplate->FastInstantiate(), effect_);
  Extensions::FastDestroy(byComponent->FastInstantiate(), &probe);
  Extensions::FastDestroy(byTemplate->FastInstantiate(), byTemplate);
  Extensions::FastDestroy(byID->FastInstantiate(), looseID);

  // Two round trips bring the template's pool from 5 to 4 and back to 5 each time. The other two
  // pools start empty, clone one copy and keep it.
  EXPECT_EQ(byTemplate->Cached(), 5);
  EXPECT_EQ(byComponent->Cached(), 1);
  EXPECT_EQ(byID->Cached(), 1);
}

TEST_F(FastPoolExtensionsTest, ACopyWithNoPoolToGoBackToIsDestroyedAfterTheLookupError) {
  struct Case {
    const char* error;
    std::function<void(GameObject*)> giveBack;
  };
  // ID 99 has no pool and brings no template to build one from, so the creation step fails. An
  // empty template and a null pointer fail earlier, in the lookup.
  const Case cases[] = {
      {"Creating pool with null object",
       [](GameObject* copy) { Extensions::FastDestroy(copy, 99); }},
      {"Trying to get pool for null object",
       [](GameObject* copy) { Extensions::FastDestroy(copy, ObjectTemplate()); }},
      {"Trying to get pool for null object",
       [](GameObject* copy) { Extensions::FastDestroy(copy, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    Ref<GameObject> copy(&world_.CreateGameObject("Stray"));
    LogCapture log;
    c.giveBack(copy.get());
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    // The stray copy is destroyed with the frame, so the step has to come before the reference is
    // tested.
    Step();
    EXPECT_FALSE(copy);
  }
  // The failed creation must not leave an entry behind under the ID that was asked for.
  EXPECT_EQ(FastPoolManager::Pools().count(99), 0u);
}

TEST_F(FastPoolExtensionsTest, AHandOutWithNoPoolGivesNothing) {
  LogCapture log;
  // The form without an ID fails in the lookup and the form with an ID fails in the creation,
  // which is why two different errors are expected.
  EXPECT_EQ(Extensions::FastInstantiate(nullptr, nullptr), nullptr);
  EXPECT_EQ(Extensions::FastInstantiate(nullptr, 5, nullptr), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Trying to get pool for null object"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Creating pool with null object"));
}

}  // namespace
}  // namespace pool_test
