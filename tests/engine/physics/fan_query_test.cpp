// Tests for fans of horizontal rays: on random scenes of boxes, spheres and capsules, turned and
// scaled, static and riding bodies, the fan answers exactly as the general ray cast does, ray for
// ray, also for rays that pass a hair beside a corner or an outline, and after the scene changes.
#include "engine/physics/fan_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
constexpr uint32_t kObstacles = (1u << 8) | (1u << 3);

class FanQueries : public PhysicsTest {
 protected:
  // Shapes of every kind across a 40 x 40 area around chest height; some turned about the
  // vertical only, some every way, some scaled unevenly, some triggers, some on a layer outside
  // the mask, some riding bodies (one body carrying two shapes)
  void BuildScene(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f);
    std::uniform_real_distribution<float> height(0.0f, 2.0f);
    std::uniform_real_distribution<float> size(0.3f, 4.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_int_distribution<int> pick(0, 9);
    for (int i = 0; i < 70; ++i) {
      const std::string name = "shape" + std::to_string(i);
      const glm::vec3 at{place(random), height(random), place(random)};
      Component* shape = nullptr;
      switch (i % 3) {
        case 0:
          shape = &Box(name, at, {size(random), size(random), size(random)});
          break;
        case 1:
          shape = &Sphere(name, at, size(random) * 0.5f);
          break;
        default: {
          auto& capsule = Capsule(name, at);
          capsule.SetRadius(size(random) * 0.3f);
          capsule.SetHeight(size(random) * 1.5f);
          capsule.SetDirection(i % 2 ? 0 : 2);
          shape = &capsule;
        }
      }
      Transform& transform = shape->transform();
      const int kind = pick(random);
      if (kind < 4) transform.SetEulerAngles({0.0f, angle(random), 0.0f});
      if (kind >= 4 && kind < 7) {
        transform.SetEulerAngles({angle(random), angle(random), angle(random)});
      }
      if (kind % 3 == 0) {
        transform.SetLocalScale({size(random) * 0.5f, size(random) * 0.5f, size(random) * 0.5f});
      }
      shape->gameObject().SetLayer(pick(random) < 2 ? 5 : (i % 2 ? 8 : 3));
      if (pick(random) == 0) static_cast<Collider*>(shape)->SetIsTrigger(true);
      if (i % 10 == 9) Body(*shape, i % 20 == 9);
    }
    auto& carrier = Box("carrier", {place(random), 1.0f, place(random)}, {1.0f, 2.0f, 1.0f});
    carrier.gameObject().SetLayer(8);
    auto& rider = Sphere("rider", {0.0f, 0.0f, 0.0f}, 0.7f);
    rider.gameObject().SetLayer(8);
    rider.transform().SetParent(&carrier.transform(), false);
    rider.transform().SetLocalPosition({1.5f, 0.0f, 0.5f});
    Body(carrier, true);
    physics().SyncTransforms();
  }

  // Rays round the full turn, then for every shape rays just beside and onto the corners and
  // outline points of its bounding box as seen from the origin
  static std::vector<glm::vec3> Directions(glm::vec3 origin, const std::vector<Collider*>& shapes) {
    std::vector<glm::vec3> directions;
    for (int i = 0; i < 1440; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / 1440.0f;
      directions.push_back({std::sin(a), 0.0f, std::cos(a)});
    }
    for (const Collider* shape : shapes) {
      const Transform& transform = shape->transform();
      const ColliderShape authored = shape->shape();
      const glm::vec3 half =
          authored.kind == ColliderShape::Kind::Box
              ? authored.size * 0.5f
              : glm::vec3(authored.radius, authored.height * 0.5f, authored.radius);
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                              corner & 4 ? half.z : -half.z};
        const glm::vec3 point = transform.TransformPoint(shape->center() + local);
        const float base = std::atan2(point.x - origin.x, point.z - origin.z);
        for (float offset : {-1e-3f, -1e-5f, 0.0f, 1e-5f, 1e-3f}) {
          directions.push_back({std::sin(base + offset), 0.0f, std::cos(base + offset)});
        }
      }
    }
    return directions;
  }

  static void ExpectSame(const std::optional<RaycastHit>& fan,
                         const std::optional<RaycastHit>& general, const std::string& where) {
    ASSERT_EQ(fan.has_value(), general.has_value()) << where;
    if (!fan) return;
    EXPECT_EQ(fan->collider, general->collider) << where;
    EXPECT_EQ(fan->distance, general->distance) << where;
    EXPECT_EQ(fan->point, general->point) << where;
    EXPECT_EQ(fan->normal, general->normal) << where;
  }

  std::vector<Collider*> Shapes() { return physics().OverlapSphere({0, 0, 0}, 1000.0f); }
};

class FanQueriesOnRandomScenes : public FanQueries,
                                 public ::testing::WithParamInterface<unsigned> {};

TEST_P(FanQueriesOnRandomScenes, AnswerAsTheGeneralRayCastRayForRay) {
  struct Case {
    float reach;
    float rayReach;
    bool hitTriggers;
  };
  const Case cases[] = {
      {12.0f, 12.0f, true}, {12.0f, 5.0f, false}, {60.0f, 60.0f, true}, {8.0f, 20.0f, true}};
  int hits = 0, misses = 0;
  BuildScene(GetParam());
  const std::vector<Collider*> shapes = Shapes();
  std::mt19937 random(GetParam() * 31);
  std::uniform_real_distribution<float> place(-18.0f, 18.0f);
  std::uniform_real_distribution<float> height(0.0f, 2.0f);
  for (int o = 0; o < 6; ++o) {
    const glm::vec3 origin{place(random), height(random), place(random)};
    const std::vector<glm::vec3> directions = Directions(origin, shapes);
    for (const Case& c : cases) {
      FanQuery fan(physics(), origin, c.reach, kObstacles, c.hitTriggers);
      for (size_t i = 0; i < directions.size(); ++i) {
        const auto expected =
            physics().Raycast(origin, directions[i], c.rayReach, kObstacles, c.hitTriggers);
        ExpectSame(fan.Raycast(directions[i], c.rayReach), expected,
                   "origin " + std::to_string(o) + " ray " + std::to_string(i) + " reach " +
                       std::to_string(c.rayReach));
        (expected ? hits : misses) += 1;
        if (HasFailure()) return;
      }
    }
  }
  // Neither answer dominates, or the comparison would prove little
  EXPECT_GT(hits, 5000);
  EXPECT_GT(misses, 5000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FanQueriesOnRandomScenes, ::testing::Values(1u, 2u, 3u));

TEST_F(FanQueries, RaysGrazingSidesAndCornersLinedUpWithTheOriginAnswerAlike) {
  // Each wall has a side on an axis or a corner on a diagonal through the origin, seen edge on,
  // in all four quadrants; the rays along those lines graze them
  for (float sx : {1.0f, -1.0f}) {
    for (float sz : {1.0f, -1.0f}) {
      Box("side", {sx * 1.0f, 1.0f, sz * 5.0f}, {2.0f, 2.0f, 2.0f});
      Box("end", {sx * 5.0f, 1.0f, sz * 1.0f}, {2.0f, 2.0f, 2.0f});
      Box("corner", {sx * 3.0f, 1.0f, sz * 1.25f}, {2.0f, 2.0f, 1.5f});
    }
  }
  const glm::vec3 origin{0.0f, 1.0f, 0.0f};
  FanQuery fan(physics(), origin, 10.0f);
  int hits = 0;
  for (int eighth = 0; eighth < 8; ++eighth) {
    const float base = kPi / 4 * static_cast<float>(eighth);
    for (float offset : {-1e-4f, -1e-6f, 0.0f, 1e-6f, 1e-4f}) {
      const glm::vec3 direction =
          offset == 0.0f && eighth % 2 == 0
              ? glm::vec3(eighth == 2   ? 1.0f
                          : eighth == 6 ? -1.0f
                                        : 0.0f,
                          0.0f,
                          eighth == 0   ? 1.0f
                          : eighth == 4 ? -1.0f
                                        : 0.0f)
              : glm::vec3(std::sin(base + offset), 0.0f, std::cos(base + offset));
      const auto expected = physics().Raycast(origin, direction, 10.0f);
      ExpectSame(fan.Raycast(direction, 10.0f), expected,
                 "eighth " + std::to_string(eighth) + " offset " + std::to_string(offset));
      hits += expected.has_value();
    }
  }
  EXPECT_GE(hits, 8) << "the rays along the axes run along the sides and hit";
}

TEST_F(FanQueries, RaysThatAreNotHorizontalOrLongerThanPreparedStillAnswerRight) {
  BuildScene(4);
  const glm::vec3 origin{0.0f, 1.0f, 0.0f};
  FanQuery fan(physics(), origin, 5.0f, kObstacles);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  for (int i = 0; i < 500; ++i) {
    const glm::vec3 direction{axis(random), axis(random) * 0.3f, axis(random)};
    for (float reach : {5.0f, 30.0f}) {
      ExpectSame(fan.Raycast(direction, reach),
                 physics().Raycast(origin, direction, reach, kObstacles),
                 "ray " + std::to_string(i));
    }
  }
  EXPECT_FALSE(fan.Raycast({0.0f, 0.0f, 0.0f}, 5.0f)) << "a ray without a direction";
  EXPECT_FALSE(fan.Raycast({1.0f, 0.0f, 0.0f}, -1.0f)) << "a negative reach";
}

TEST_F(FanQueries, SeeColliderChangesMadeAfterPreparing) {
  auto& near = Box("near", {0.0f, 1.0f, 4.0f}, {2.0f, 2.0f, 1.0f});
  auto& far = Box("far", {0.0f, 1.0f, 8.0f}, {2.0f, 2.0f, 1.0f});
  Box("floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
  const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
  FanQuery fan(physics(), {0.0f, 1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(fan.Raycast(ahead, 20.0f));
  EXPECT_EQ(fan.Raycast(ahead, 20.0f)->collider, &near);

  SphereCollider* added = nullptr;
  struct Step {
    const char* change;
    std::function<void()> make;
    const char* expected;
  };
  const Step steps[] = {
      {"moved aside",
       [&] {
         near.transform().SetPosition({5.0f, 1.0f, 4.0f});
       },
       "far"},
      {"a new one in front",
       [&] {
         added = &Sphere("new", {0.0f, 1.0f, 2.0f}, 0.5f);
       },
       "new"},
      {"the new one destroyed", [&] { world.DestroyImmediate(&added->gameObject()); }, "far"},
      {"the last one deactivated", [&] { far.gameObject().SetActive(false); }, nullptr},
      {"one riding a body",
       [&] {
         Body(Sphere("rolling", {0.0f, 1.0f, 6.0f}, 0.5f));
       },
       "rolling"},
  };
  for (const Step& step : steps) {
    step.make();
    physics().SyncTransforms();
    const auto hit = fan.Raycast(ahead, 20.0f);
    if (!step.expected) {
      EXPECT_FALSE(hit) << step.change;
      continue;
    }
    ASSERT_TRUE(hit) << step.change;
    EXPECT_EQ(hit->collider->name(), step.expected) << step.change;
  }
}

TEST_F(FanQueries, ARayStartingInsideAColliderPassesOutOfIt) {
  Box("around", {0.0f, 1.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
  auto& beyond = Box("beyond", {0.0f, 1.0f, 5.0f}, {2.0f, 2.0f, 1.0f});
  FanQuery fan(physics(), {0.0f, 1.0f, 0.0f}, 10.0f);
  const auto hit = fan.Raycast({0.0f, 0.0f, 1.0f}, 10.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, &beyond);
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);
  EXPECT_FALSE(fan.Raycast({0.0f, 0.0f, -1.0f}, 10.0f));
}

}  // namespace
}  // namespace engine
