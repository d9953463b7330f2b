// Tests for FastPool: preloading, hand-out order, the cap, placement, warm mode, notifications and
// clearing the cache.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "pool_fixture.h"

namespace pool_test {
namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;

// The scalar part comes first in this constructor, so w is 1 and the vector part is zero: no
// rotation.
constexpr glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};

// Poses pass through sines, cosines and quaternion products, so they are compared per axis with a
// small slack instead of exactly.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Pools are built here directly, without a manager, with root_ as the parent for scene copies and
// returned copies. A test hands copies out with FastInstantiate, gives them back with FastDestroy
// and compares Cached() with what is left in the world after a Step.
class FastPoolTest : public PoolFixture {
 protected:
  // The fields are filled before Init, because Init already acts on them: it makes the scene copy
  // of a warm pool and gives the preloaded copies back, which involves the cap and the
  // notification mode.
  FastPool MakePool(bool warm, int preload, int capacity,
                    PoolItemNotificationType notification = PoolItemNotificationType::None) {
    FastPool pool;
    pool.sourcePrefab = MakeTemplate("Effect");
    pool.WarmOnLoad = warm;
    pool.PreloadCount = preload;
    pool.Capacity = capacity;
    pool.NotificationType = notification;
    EXPECT_TRUE(pool.Init(root_));
    return pool;
  }
};

TEST_F(FastPoolTest, PreloadedCopiesAreHandedOutLastCachedFirstThenNewClones) {
  for (bool warm : {true, false}) {
    SCOPED_TRACE(warm ? "warm" : "cold");
    FastPool pool = MakePool(warm, 3, 0);
    EXPECT_TRUE(pool.IsValid());
    EXPECT_EQ(pool.Cached(), 3);
    // cached_internal must agree with Cached() at both ends, after preloading and after the cache
    // has run empty.
    EXPECT_EQ(pool.cached_internal, 3);

    std::vector<GameObject*> handedOut;
    // Three preloaded copies answer the first three calls; the fourth finds the cache empty and
    // gets a new clone.
    for (int i = 0; i < 4; ++i) handedOut.push_back(pool.FastInstantiate());
    for (GameObject* copy : handedOut) {
      ASSERT_NE(copy, nullptr);
      EXPECT_TRUE(copy->activeInHierarchy());
    }
    // Copies are made in order, so instance numbers tell which was cached last
    EXPECT_GT(handedOut[0]->GetInstanceID(), handedOut[1]->GetInstanceID());
    EXPECT_GT(handedOut[1]->GetInstanceID(), handedOut[2]->GetInstanceID());
    // With preloaded copies made in the order p1, p2, p3, the calls return p3, p2, p1 and then a
    // clone made later, which has the highest number.
    EXPECT_GT(handedOut[3]->GetInstanceID(), handedOut[0]->GetInstanceID());
    EXPECT_EQ(pool.Cached(), 0);
    EXPECT_EQ(pool.cached_internal, 0);
  }
}

TEST_F(FastPoolTest, CachedCopiesAreInactiveAndComeBackInReverseOrder) {
  FastPool pool = MakePool(false, 0, 0);
  GameObject* a = pool.FastInstantiate();
  GameObject* b = pool.FastInstantiate();
  pool.FastDestroy(a);
  pool.FastDestroy(b);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());

  // The cache works as a stack: b went in last, so it comes out first.
  EXPECT_EQ(pool.FastInstantiate(), b);
  EXPECT_EQ(pool.FastInstantiate(), a);
}

TEST_F(FastPoolTest, TheCapBoundsTheCacheAndDestroysTheRest) {
  struct Case {
    int capacity;
    int expectedCached;
  };
  // A capacity of 0 means no cap, so all three copies stay cached. A capacity of 2 keeps two of
  // the three.
  for (Case c : {Case{2, 2}, Case{0, 3}}) {
    SCOPED_TRACE(c.capacity);
    FastPool pool = MakePool(false, 0, c.capacity);
    std::vector<Ref<GameObject>> copies;
    // The three copies are taken out together; returning each before the next hand-out would
    // recycle one copy and never reach the cap.
    for (int i = 0; i < 3; ++i) copies.emplace_back(pool.FastInstantiate());
    for (const auto& copy : copies) pool.FastDestroy(copy);
    EXPECT_EQ(pool.Cached(), c.expectedCached);

    Step();
    int alive = 0;
    for (const auto& copy : copies) alive += copy ? 1 : 0;
    EXPECT_EQ(alive, c.expectedCached);
    // The copy that arrives at a full cache is the one destroyed, not an older cached one, so the
    // third is lost under the cap of 2.
    EXPECT_EQ(static_cast<bool>(copies[2]), c.capacity == 0);
  }
}

TEST_F(FastPoolTest, AParentGivenAtHandOutPlacesTheCopyRelativeToIt) {
  FastPool pool = MakePool(true, 1, 0);
  GameObject& holder = world_.CreateGameObject("Holder");
  holder.transform().SetPosition({10.0f, 0.0f, 0.0f});
  holder.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  const glm::quat turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));

  // Once from the cache and once as a new clone
  for (int i = 0; i < 2; ++i) {
    GameObject* copy = pool.FastInstantiate({0.0f, 0.0f, 2.0f}, turn, &holder.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &holder.transform());
    // The pose passed in is local to the holder. In the world, the 2 units forward are turned onto
    // x by the holder's yaw and added to its 10, which gives 12.
    ExpectNear(copy->transform().localPosition(), {0.0f, 0.0f, 2.0f});
    // Forward of a 90 degree yaw is +x in this left-handed world
    ExpectNear(copy->transform().position(), {12.0f, 0.0f, 0.0f});
    // The holder's yaw and the copy's own yaw add up to 180 degrees, so the copy looks along -z.
    ExpectNear(copy->transform().forward(), {0.0f, 0.0f, -1.0f});
  }
}

TEST_F(FastPoolTest, WithoutAParentACachedCopyKeepsItsParentAndANewCloneIsARoot) {
  FastPool pool = MakePool(false, 0, 0);
  GameObject& holder = world_.CreateGameObject("Holder");
  GameObject* copy = pool.FastInstantiate(&holder.transform());
  pool.FastDestroy(copy);

  // For a cached copy a null parent means leaving it where it is, and the position is then written
  // relative to the parent it already has.
  EXPECT_EQ(pool.FastInstantiate({1.0f, 2.0f, 3.0f}, kIdentity, nullptr), copy);
  EXPECT_EQ(copy->transform().parent(), &holder.transform());
  ExpectNear(copy->transform().localPosition(), {1.0f, 2.0f, 3.0f});

  // The one cached copy is in use again, so this call has to clone, and a clone without a given
  // parent lands at the top of the scene.
  GameObject* fresh = pool.FastInstantiate();
  EXPECT_EQ(fresh->transform().parent(), nullptr);
}

TEST_F(FastPoolTest, ParentOnCacheMovesReturnedCopiesUnderTheRootKeepingTheirLocalPose) {
  for (bool parentOnCache : {true, false}) {
    SCOPED_TRACE(parentOnCache);
    FastPool pool = MakePool(false, 0, 0);
    // The flag is read when a copy is given back, so setting it after Init is early enough.
    pool.ParentOnCache = parentOnCache;
    GameObject& holder = world_.CreateGameObject("Holder");
    GameObject* copy = pool.FastInstantiate({0.0f, 1.0f, 0.0f}, kIdentity, &holder.transform());
    pool.FastDestroy(copy);

    EXPECT_EQ(copy->transform().parent(), parentOnCache ? &root_ : &holder.transform());
    ExpectNear(copy->transform().localPosition(), {0.0f, 1.0f, 0.0f});
  }
}

TEST_F(FastPoolTest, WarmModeClonesFromAnInactiveSceneCopyUnderTheRoot) {
  const engine::Template& effect = MakeTemplate("Effect");
  struct Case {
    bool warm;
    std::string name;
  };
  for (const Case& c : {Case{true, "Effect_SceneSource"}, Case{false, "Effect"}}) {
    SCOPED_TRACE(c.name);
    FastPool pool(effect, root_, c.warm, 0, 0);
    EXPECT_EQ(pool.Name(), c.name);
    // The ID is the template's, never the scene copy's
    EXPECT_EQ(pool.ID(), effect.GetInstanceID());
    GameObject* copy = pool.FastInstantiate();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
  }
  // The single child is the scene copy of the warm case. The cold case adds none, and the copies
  // handed out have no parent.
  ASSERT_EQ(root_.childCount(), 1u);
  GameObject* source = root_.GetChild(0)->gameObject();
  EXPECT_EQ(source->name(), "Effect_SceneSource");
  // The source stays inactive, yet the copies above came out active, so the hand-out has to
  // activate each clone.
  EXPECT_FALSE(source->activeSelf());
}

TEST_F(FastPoolTest, CustomIDsReplaceTheTemplateNumber) {
  // The constructor that starts with an ID also switches useCustomID on; without the switch, ID()
  // would give the template's number.
  FastPool pool(42, MakeTemplate("Effect"), root_, false, 0, 0);
  EXPECT_TRUE(pool.useCustomID);
  EXPECT_EQ(pool.ID(), 42);
}

TEST_F(FastPoolTest, AMissingTemplateLeavesThePoolInvalid) {
  LogCapture log;
  FastPool pool;
  EXPECT_FALSE(pool.Init(root_));
  EXPECT_FALSE(pool.IsValid());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Creating pool with null prefab!"));
  EXPECT_EQ(pool.FastInstantiate(), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "The Object you want to instantiate is null."));

  GameObject& gone = world_.CreateGameObject("Gone");
  // A live object can serve as a template. Validity follows that object, so running Init again
  // after its death fails.
  FastPool fromDeadObject(&gone, root_, false, 0, 0);
  EXPECT_TRUE(fromDeadObject.IsValid());
  world_.DestroyImmediate(&gone);
  EXPECT_FALSE(fromDeadObject.Init(root_));
}

TEST_F(FastPoolTest, GivingBackNothingWarnsAndChangesNothing) {
  FastPool pool = MakePool(false, 1, 0);
  GameObject& dead = world_.CreateGameObject("Dead");
  // The reference is taken while the object lives, so it later stands for a destroyed object and
  // not for an empty one.
  Ref<GameObject> deadRef(&dead);
  world_.DestroyImmediate(&dead);

  LogCapture log;
  pool.FastDestroy(nullptr);
  pool.FastDestroy(deadRef);
  pool.FastDestroy<InterfaceProbe>(nullptr);
  // One warning for each form: a null object, a reference to a destroyed object and a null
  // component.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Attempt to destroy a null object"));
  EXPECT_EQ(pool.Cached(), 1);
}

TEST_F(FastPoolTest, AComponentIsGivenBackWithItsObject) {
  FastPool pool = MakePool(false, 0, 0);
  auto* probe = pool.FastInstantiate<InterfaceProbe>();
  ASSERT_NE(probe, nullptr);
  pool.FastDestroy(probe);
  EXPECT_EQ(pool.Cached(), 1);
  EXPECT_FALSE(probe->gameObject().activeSelf());
  // A typed hand-out returns null when the copy does not carry the requested component.
  EXPECT_EQ(pool.FastInstantiate<FPUniversalDespawner>(), nullptr);
}

TEST_F(FastPoolTest, ACachedCopyDestroyedByHandIsSkippedWithAWarning) {
  FastPool pool = MakePool(false, 0, 0);
  GameObject* kept = pool.FastInstantiate();
  GameObject* destroyed = pool.FastInstantiate();
  pool.FastDestroy(kept);
  // Given back last, this copy lies on top of the cache, so the next hand-out meets the dead entry
  // before the live one.
  pool.FastDestroy(destroyed);
  world_.DestroyImmediate(destroyed);

  LogCapture log;
  EXPECT_EQ(pool.FastInstantiate(), kept);
  EXPECT_TRUE(log.Contains(LogLevel::Warning,
                           "The pool with the Effect prefab contains null entry. Don't destroy "
                           "cached items manually!"));
  // The hand-out drops the dead entry as well as taking the live one, so both counters come to 0
  // after a single call.
  EXPECT_EQ(pool.Cached(), 0);
  EXPECT_EQ(pool.cached_internal, 0);
}

// Two fresh clones, the first given back (cached), the second given back over the cap of 1
// (destroyed), then the first handed out again
TEST_F(FastPoolTest, NotificationsFollowTheMode) {
  struct Case {
    PoolItemNotificationType mode;
    std::vector<std::string> expected;
  };
  // Each object writes two entries. New clones write nothing, giving back the first copy writes
  // "out", the copy over the cap writes nothing, and the reuse writes "in". Both are written while
  // the copy is active, so before it is switched off and after it is switched on. SendMessage
  // reaches the copy's own object, BroadcastMessage the Spark child too.
  const Case cases[] = {
      {PoolItemNotificationType::None, {}},
      {PoolItemNotificationType::Interface,
       {"Effect:Interface:out:active", "Effect:Interface:in:active"}},
      {PoolItemNotificationType::SendMessage,
       {"Effect:Message:out:active", "Effect:Message:in:active"}},
      {PoolItemNotificationType::BroadcastMessage,
       {"Effect:Message:out:active", "Spark:Message:out:active", "Effect:Message:in:active",
        "Spark:Message:in:active"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    FastPool pool = MakePool(false, 0, 1, c.mode);
    // The journal is shared by the cases, so entries from an earlier mode must be cleared before
    // this sequence starts.
    Journal().clear();
    GameObject* first = pool.FastInstantiate();
    GameObject* second = pool.FastInstantiate();
    pool.FastDestroy(first);
    pool.FastDestroy(second);
    EXPECT_EQ(pool.FastInstantiate(), first);
    EXPECT_EQ(Journal(), c.expected);
  }
}

TEST_F(FastPoolTest, MessageModesRequireAReceiverOnTheActiveCopy) {
  struct Case {
    PoolItemNotificationType mode;
    bool hideChild;
    const char* error;
  };
  const Case cases[] = {
      // The child's receiver does not count for the copy's own object
      {PoolItemNotificationType::SendMessage, false, "SendMessage OnFastDestroy has no receiver!"},
      {PoolItemNotificationType::BroadcastMessage, true,
       "BroadcastMessage OnFastInstantiate has no receiver!"},
      {PoolItemNotificationType::BroadcastMessage, false, nullptr},
  };
  // The copy's own object gets an InterfaceProbe but no message receiver, so SendMessage fails on
  // it while a broadcast can still reach the child.
  const engine::Template& effect =
      MakeTemplate("Effect", json::array({{{"type", "InterfaceProbe"}}}));
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    LogCapture log;
    FastPool pool(effect, root_, false, 0, 0);
    pool.NotificationType = c.mode;
    GameObject* copy = pool.FastInstantiate();
    // An inactive child does not receive the broadcast, which leaves the copy without a receiver.
    if (c.hideChild) copy->transform().GetChild(0)->gameObject()->SetActive(false);
    pool.FastDestroy(copy);
    // A new clone is not notified, so OnFastInstantiate can fail only on this second hand-out,
    // which reuses the cached copy.
    pool.FastInstantiate();
    if (c.error) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
  }
}

TEST_F(FastPoolTest, InactiveCopiesGivenBackNeedNoReceiver) {
  LogCapture log;
  FastPool pool;
  pool.sourcePrefab = MakeTemplate("Bare", json::array());
  pool.PreloadCount = 2;
  pool.NotificationType = PoolItemNotificationType::SendMessage;
  // Warm preloading gives back copies of the inactive scene copy, still inactive
  ASSERT_TRUE(pool.Init(root_));
  EXPECT_EQ(pool.Cached(), 2);
  // The template has no components at all, so a message sent to these copies would have logged an
  // error. None appears because the copies are inactive when Init gives them back.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FastPoolTest, ClearCacheDestroysCachedCopiesButNotTheSceneSource) {
  FastPool pool = MakePool(true, 3, 0);
  // This leaves two cached copies, one in use and the scene source, so the checks can tell which
  // of them ClearCache touches.
  GameObject* handedOut = pool.FastInstantiate();
  pool.ClearCache();
  EXPECT_EQ(pool.Cached(), 0);
  EXPECT_EQ(pool.cached_internal, 0);
  Step();

  EXPECT_TRUE(handedOut->IsAlive());
  ASSERT_EQ(root_.childCount(), 1u);
  EXPECT_EQ(root_.GetChild(0)->gameObject()->name(), "Effect_SceneSource");
  // With the cache empty, this hand-out needs the scene source to clone from, so it also shows
  // that the source is still usable.
  EXPECT_NE(pool.FastInstantiate(), nullptr);
}

// Starts routines for tests
class Host : public engine::Component {};

TEST_F(FastPoolTest, CoClearCacheDestroysOneCopyAFrame) {
  // The pool is held by a shared pointer because its routine must be able to share ownership and
  // keep the pool alive between frames.
  auto pool = std::make_shared<FastPool>(MakeTemplate("Effect"), root_, false, 0, 0);
  std::vector<Ref<GameObject>> copies;
  for (int i = 0; i < 3; ++i) copies.emplace_back(pool->FastInstantiate());
  for (const auto& copy : copies) pool->FastDestroy(copy);
  std::weak_ptr<FastPool> watch = pool;
  auto& host = world_.CreateGameObject("Host").AddComponent<Host>();
  host.StartCoroutine(pool->CoClearCache());
  // Dropping the last owner must not end the pool while its routine runs
  FastPool* running = pool.get();
  pool.reset();

  // Copies leave in the reverse order of caching: copies[2] in the first frame, copies[1] in the
  // second, copies[0] in the last.
  for (int left : {2, 1}) {
    Step();
    // This has to be an ASSERT, because the next line reads the pool through a raw pointer that is
    // valid only while the routine owns it.
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(running->Cached(), left);
    EXPECT_FALSE(copies[left]);
    EXPECT_TRUE(copies[left - 1]);
  }
  Step();
  EXPECT_FALSE(copies[0]);
  // The finished routine lets go of the last ownership, so the pool ends with it.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace pool_test
