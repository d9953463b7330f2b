// Tests for fans of horizontal rays: on random scenes of boxes, spheres and capsules, turned and
// scaled, static and riding bodies, and on random rooms of walls that overlap, touch and line up,
// the fan answers exactly as the general ray cast does, ray for ray and in batches, also for rays
// that pass a hair beside a corner or an outline, inside and outside a window of yaws, and after
// the scene changes; and preparing tells whether anything the rays see has changed.
#include "engine/physics/fan_query.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/base/euler.h"
#include "physics_fixture.h"

namespace engine {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
// Layers 8 and 3, which the scenes use for shapes that rays should meet. Shapes on layer 5 stay
// outside the mask, so a query that ignores it gives a different answer.
constexpr uint32_t kObstacles = (1u << 8) | (1u << 3);

// Holds what the fan tests share: a random scene, the directions to try in it and an exact
// comparison. The general ray cast is the reference, so no expected hits have to be worked out for
// the random scenes.
class FanQueries : public PhysicsTest {
 protected:
  // Shapes of every kind across a 40 x 40 area around chest height; some turned about the
  // vertical only, some every way, some scaled unevenly, some triggers, some on a layer outside
  // the mask, some riding bodies (one body carrying two shapes)
  void BuildScene(unsigned seed) {
    // A fixed seed repeats the same scene on each run with the same standard library. Draws within
    // braces are evaluated from left to right, so the order in which call arguments are evaluated
    // does not alter it.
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
      // One draw decides both turn and scale: 0 to 3 turn about the vertical, 4 to 6 every way, 7
      // to 9 not at all. Multiples of 3 are also scaled, so 0 and 3 combine scale with a yaw, 6
      // with a full turn, and 9 is scaled only.
      const int kind = pick(random);
      if (kind < 4) transform.SetEulerAngles({0.0f, angle(random), 0.0f});
      if (kind >= 4 && kind < 7) {
        transform.SetEulerAngles({angle(random), angle(random), angle(random)});
      }
      if (kind % 3 == 0) {
        transform.SetLocalScale({size(random) * 0.5f, size(random) * 0.5f, size(random) * 0.5f});
      }
      // About one shape in five lands on layer 5, outside the mask. The others alternate between
      // layers 8 and 3 with the parity of i, so both bits of the mask are put to use.
      shape->gameObject().SetLayer(pick(random) < 2 ? 5 : (i % 2 ? 8 : 3));
      if (pick(random) == 0) static_cast<Collider*>(shape)->SetIsTrigger(true);
      // Shapes 9, 19, 29 and so on up to 69 ride bodies. The flag is true for 9, 29, 49 and 69 and
      // false for the other three.
      if (i % 10 == 9) Body(*shape, i % 20 == 9);
    }
    auto& carrier = Box("carrier", {place(random), 1.0f, place(random)}, {1.0f, 2.0f, 1.0f});
    carrier.gameObject().SetLayer(8);
    // The rider gets no body of its own and is made a child of the carrier before the carrier gets
    // one, so that one body holds two shapes.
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
      // Steps of a quarter of a degree. Yaw 0 points along +z and grows towards +x, so i = 360
      // gives the direction +x.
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
        // The three bits of the index choose the signs of x, y and z: corner 5, binary 101, is +x,
        // -y, +z.
        const glm::vec3 local{corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y,
                              corner & 4 ? half.z : -half.z};
        // Going through the shape's transform takes in its turn, its uneven scale and a parent's,
        // so the rays aim at where the point really is.
        const glm::vec3 point = transform.TransformPoint(shape->center() + local);
        // The arguments are x and then z, which undoes the sine and cosine above: a point straight
        // along +x gives a yaw of 90 degrees.
        const float base = std::atan2(point.x - origin.x, point.z - origin.z);
        // In radians: at 10 units away, 1e-3 passes about 0.01 beside the point and 1e-5 about
        // 0.0001, close enough to show a rounding that differs from the general cast's. Each shape
        // adds 8 × 5 = 40 rays.
        for (float offset : {-1e-3f, -1e-5f, 0.0f, 1e-5f, 1e-3f}) {
          directions.push_back({std::sin(base + offset), 0.0f, std::cos(base + offset)});
        }
      }
    }
    return directions;
  }

  static void ExpectSame(const std::optional<RaycastHit>& fan,
                         const std::optional<RaycastHit>& general, const std::string& where) {
    // A failed ASSERT returns from this helper only, so the callers check HasFailure themselves to
    // stop.
    ASSERT_EQ(fan.has_value(), general.has_value()) << where;
    if (!fan) return;
    EXPECT_EQ(fan->collider, general->collider) << where;
    // Compared without a tolerance: the fan has to arrive at the very same floats, not merely at
    // close ones.
    EXPECT_EQ(fan->distance, general->distance) << where;
    EXPECT_EQ(fan->point, general->point) << where;
    EXPECT_EQ(fan->normal, general->normal) << where;
  }

  // The radius takes in the whole scene. The list only serves to aim rays and to place origins,
  // and has no part in what counts as a right answer.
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
  // The first number is the reach the fan is prepared for, the second the reach of the rays. The
  // cases cover rays of equal reach, shorter rays without triggers, a reach across the whole area,
  // whose diagonal is about 56.6, and rays longer than prepared.
  const Case cases[] = {
      {12.0f, 12.0f, true}, {12.0f, 5.0f, false}, {60.0f, 60.0f, true}, {8.0f, 20.0f, true}};
  int hits = 0, misses = 0;
  BuildScene(GetParam());
  const std::vector<Collider*> shapes = Shapes();
  // A generator of its own, so that the origins do not shift when BuildScene draws more or fewer
  // numbers.
  std::mt19937 random(GetParam() * 31);
  std::uniform_real_distribution<float> place(-18.0f, 18.0f);
  std::uniform_real_distribution<float> height(0.0f, 2.0f);
  for (int o = 0; o < 6; ++o) {
    // Nothing keeps an origin out of the shapes, so rays that start inside one are compared as
    // well.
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
        // Stops at the first ray that differs. Going on could print a failure for each of many
        // thousands of rays.
        if (HasFailure()) return;
      }
    }
  }
  // Neither answer dominates, or the comparison would prove little
  EXPECT_GT(hits, 5000);
  // With 6 origins, 4 cases and at least 1440 directions there are 34560 rays or more, so both
  // bounds are low enough to hold for differing scenes.
  EXPECT_GT(misses, 5000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, FanQueriesOnRandomScenes, ::testing::Values(1u, 2u, 3u));

class FanQueriesInRandomRooms : public FanQueries, public ::testing::WithParamInterface<unsigned> {
 protected:
  // Walls as levels have them: upright boxes, most square to the room, some turned about the
  // vertical; pairs that overlap with their faces in one plane, that touch end to end or side
  // to side, and T-junctions
  void BuildRoom(unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> place(-20.0f, 20.0f);
    std::uniform_real_distribution<float> length(1.0f, 8.0f);
    std::uniform_real_distribution<float> angle(0.0f, 360.0f);
    std::uniform_int_distribution<int> pick(0, 5);
    int count = 0;
    // Numbers the names to keep them unique and puts each wall on layer 8, inside the mask, so
    // that no wall is invisible to the rays.
    auto wall = [&](glm::vec3 at, glm::vec3 size, float yaw) {
      auto& box = Box("wall" + std::to_string(count++), at, size);
      box.gameObject().SetLayer(8);
      if (yaw != 0.0f) box.transform().SetEulerAngles({0.0f, yaw, 0.0f});
    };
    for (int i = 0; i < 24; ++i) {
      const glm::vec3 at{place(random), 0.6f, place(random)};
      const float l = length(random);
      // Odd walls run along x and even ones along z, each 0.5 thick. The offsets below test i % 2
      // the same way to move along or across the wall.
      const glm::vec3 size = i % 2 ? glm::vec3(l, 1.2f, 0.5f) : glm::vec3(0.5f, 1.2f, l);
      switch (pick(random)) {
        case 0:
          wall(at, size, angle(random));
          break;
        case 1:
          // Overlapping, the near faces in one plane
          wall(at, size, 0.0f);
          // Moved by half its length along itself: with l = 4 the second wall begins at the first
          // one's centre, and they share 2 units with their long faces in one plane. There the two
          // are hit at equal distances, and the fan must choose the same collider as the general
          // cast.
          wall(at + glm::vec3(i % 2 ? l * 0.5f : 0.0f, 0.0f, i % 2 ? 0.0f : l * 0.5f), size, 0.0f);
          break;
        case 2:
          // End to end, touching
          wall(at, size, 0.0f);
          // Moved by the full length, so that the end face of one wall coincides with that of the
          // other, leaving neither a gap nor an overlap.
          wall(at + glm::vec3(i % 2 ? l : 0.0f, 0.0f, i % 2 ? 0.0f : l), size, 0.0f);
          break;
        case 3:
          // A T: one wall's end against the other's side
          wall(at, size, 0.0f);
          // Half the first wall's thickness plus half the second one's length. With l = 4 the
          // centre is 2.25 away and the near end at 0.25, right on the first wall's side. Swapping
          // the size's x and z turns the second wall across the first.
          wall(at + glm::vec3(i % 2 ? 0.0f : 0.25f + l * 0.5f, 0.0f,
                              i % 2 ? 0.25f + l * 0.5f : 0.0f),
               glm::vec3(size.z, size.y, size.x), 0.0f);
          break;
        default:
          wall(at, size, 0.0f);
      }
    }
    // The room around them
    wall({0.0f, 0.6f, 22.0f}, {45.0f, 1.2f, 1.0f}, 0.0f);
    wall({0.0f, 0.6f, -22.0f}, {45.0f, 1.2f, 1.0f}, 0.0f);
    wall({22.0f, 0.6f, 0.0f}, {1.0f, 1.2f, 45.0f}, 0.0f);
    wall({-22.0f, 0.6f, 0.0f}, {1.0f, 1.2f, 45.0f}, 0.0f);
    physics().SyncTransforms();
  }
};

TEST_P(FanQueriesInRandomRooms, AnswerAsTheGeneralRayCastRayForRayAndInBatches) {
  BuildRoom(GetParam());
  const std::vector<Collider*> shapes = Shapes();
  std::mt19937 random(GetParam() * 17);
  std::uniform_real_distribution<float> place(-19.0f, 19.0f);
  std::uniform_real_distribution<float> yaw(-360.0f, 360.0f);
  std::uniform_real_distribution<float> span(0.0f, 360.0f);
  int hits = 0, fast = 0;
  for (int o = 0; o < 12; ++o) {
    // Some origins a hair off a wall's face
    glm::vec3 origin{place(random), 0.1f, place(random)};
    if (o % 4 == 3) {
      const Collider& near = *shapes[o % shapes.size()];
      // Half the wall's depth plus 0.002 along its own z, turned with the wall, puts the origin
      // just outside that face. The walls are not scaled, so the authored size is the real one.
      origin =
          near.transform().TransformPoint({0.0f, 0.0f, 0.0f}) +
          near.transform().rotation() * glm::vec3(0.0f, 0.0f, near.shape().size.z * 0.5f + 0.002f);
      // Back to the height of the other origins, since the wall's centre is at 0.6. The walls
      // stand from 0 to 1.2, so the rays still meet them.
      origin.y = 0.1f;
    }
    const std::vector<glm::vec3> directions = Directions(origin, shapes);
    for (float reach : {10.0f, 50.0f}) {
      // The first yaw and the span, in degrees. The first may be negative or run past the full
      // turn with its span, and every third origin has the whole circle as its window. The
      // directions go all the way round regardless, so narrower windows are also asked about rays
      // outside them.
      const FanWindow window{yaw(random), o % 3 == 0 ? 360.0f : span(random)};
      FanQuery fan(physics(), origin, reach, kObstacles, true, window);
      std::vector<FanHit> batch(directions.size());
      fan.Raycast(directions, reach, batch);
      for (size_t i = 0; i < directions.size(); ++i) {
        const std::string where = "origin " + std::to_string(o) + " ray " + std::to_string(i) +
                                  " reach " + std::to_string(reach);
        const auto expected = physics().Raycast(origin, directions[i], reach, kObstacles);
        // The single and the batched answer are each held against the general cast, so a mistake
        // common to both is still found.
        ExpectSame(fan.Raycast(directions[i], reach), expected, where);
        ASSERT_EQ(batch[i].hit, expected.has_value()) << where;
        if (expected) {
          EXPECT_EQ(batch[i].distance, expected->distance) << where;
          EXPECT_EQ(batch[i].point, expected->point) << where;
          ++hits;
        }
        if (HasFailure()) return;
      }
      // Counts all the rays asked in this round, so the check at the end demands that more than
      // half of them hit.
      fast += static_cast<int>(directions.size());
    }
  }
  EXPECT_GT(hits, fast / 2) << "the room's walls stop most rays";
}

// The range excludes its end, so the seeds are 1 to 8. They apply to each parameterised test of
// this fixture, including the one below.
INSTANTIATE_TEST_SUITE_P(Seeds, FanQueriesInRandomRooms, ::testing::Range(1u, 9u));

// A cone turning in place keeps its partition while the window stays within it, then builds
// another: the answers stay the general ray cast's all the way round
TEST_P(FanQueriesInRandomRooms, ATurningWindowAnswersAsTheGeneralRayCast) {
  BuildRoom(GetParam());
  std::mt19937 random(GetParam() * 31);
  std::uniform_real_distribution<float> place(-19.0f, 19.0f);
  const glm::vec3 origin{place(random), 0.1f, place(random)};
  constexpr float kSpan = 90.0f;
  FanQuery fan(physics(), origin, 20.0f, kObstacles, true, {0.0f, kSpan});
  int kept = 0;
  // From 1 to 400 in steps of 3 makes 134 turns and goes past 360, so that windows beyond the full
  // turn are tried too.
  for (int turn = 1; turn <= 400; turn += 3) {
    const float first = static_cast<float>(turn);
    // Prepare returns false when it can keep what it has, so the negation counts the turns that
    // needed no new partition.
    kept += !fan.Prepare(origin, 20.0f, kObstacles, true, {first, kSpan});
    std::vector<glm::vec3> directions;
    // Every seventh of 900 steps gives 129 rays 0.7 degrees apart, the last at 89.6, so they stay
    // within the window of 90.
    for (int i = 0; i <= 900; i += 7) {
      const float a = (first + kSpan * static_cast<float>(i) / 900.0f) * kDegToRad;
      directions.push_back({std::sin(a), 0.0f, std::cos(a)});
    }
    std::vector<FanHit> batch(directions.size());
    fan.Raycast(directions, 20.0f, batch);
    for (size_t i = 0; i < directions.size(); ++i) {
      const std::string where = "turn " + std::to_string(turn) + " ray " + std::to_string(i);
      const auto expected = physics().Raycast(origin, directions[i], 20.0f, kObstacles);
      ExpectSame(fan.Raycast(directions[i], 20.0f), expected, where);
      ASSERT_EQ(batch[i].hit, expected.has_value()) << where;
      if (expected) {
        EXPECT_EQ(batch[i].distance, expected->distance) << where;
        EXPECT_EQ(batch[i].point, expected->point) << where;
      }
      if (HasFailure()) return;
    }
  }
  EXPECT_GT(kept, 60) << "small turns keep the partition";
  // Of 134 turns fewer than 130 may be kept, which requires at least five rebuilds. A partition
  // that never followed the window would be kept each time.
  EXPECT_LT(kept, 130) << "turning further builds another";
}

TEST_F(FanQueries, BatchesAnswerRaysOutsideTheWindowAndOddRaysAsTheGeneralCast) {
  BuildScene(6);
  const glm::vec3 origin{1.0f, 1.0f, -2.0f};
  FanQuery fan(physics(), origin, 12.0f, kObstacles, true, {30.0f, 40.0f});
  // A ray without a direction and one that is not horizontal, mixed into the same batch as
  // ordinary rays, must not disturb the answers of their neighbours.
  std::vector<glm::vec3> directions = {{0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.3f}};
  for (int i = 0; i < 360; i += 3) {
    const float a = static_cast<float>(i) * kDegToRad;
    // Twice the unit length, so that distances come out wrong if a direction's length is not
    // accounted for. Of these 120 rays just 14, at 30 to 69 degrees, fall inside the window.
    directions.push_back({std::sin(a) * 2.0f, 0.0f, std::cos(a) * 2.0f});
  }
  // The reach prepared for, one beyond it and a negative one.
  for (float reach : {12.0f, 30.0f, -1.0f}) {
    std::vector<FanHit> batch(directions.size());
    fan.Raycast(directions, reach, batch);
    for (size_t i = 0; i < directions.size(); ++i) {
      const auto expected = physics().Raycast(origin, directions[i], reach, kObstacles);
      ASSERT_EQ(batch[i].hit, expected.has_value()) << "ray " << i << " reach " << reach;
      if (!expected) continue;
      EXPECT_EQ(batch[i].distance, expected->distance) << "ray " << i;
      EXPECT_EQ(batch[i].point, expected->point) << "ray " << i;
    }
  }
}

TEST_F(FanQueries, PreparingTellsWhetherAnythingTheRaysSeeHasChanged) {
  auto& wall = Box("wall", {0.0f, 1.0f, 5.0f}, {4.0f, 2.0f, 1.0f});
  Box("far", {30.0f, 1.0f, 0.0f}, {1.0f, 2.0f, 1.0f});
  const glm::vec3 origin{0.0f, 1.0f, 0.0f};
  FanQuery fan(physics(), origin, 10.0f);
  EXPECT_FALSE(fan.Prepare(origin, 10.0f)) << "nothing changed";
  struct Step {
    const char* change;
    std::function<void()> make;
    bool changed;
  };
  // Declared outside the steps because one step creates the sphere and a later one moves it. The
  // lambdas capture it by reference and run only in the loop below.
  SphereCollider* rolling = nullptr;
  // The steps build on one another: each Prepare is compared with the state the last one saw,
  // which is why the steps that do nothing expect false again. Reordering them changes the
  // expected answers.
  const Step steps[] = {
      {"a collider added out of reach",
       [&] {
         Sphere("beyond", {40.0f, 1.0f, 0.0f}, 1.0f);
       },
       false},
      {"a wall in reach moved",
       [&] {
         wall.transform().SetPosition({0.0f, 1.0f, 6.0f});
       },
       true},
      {"nothing", [] {}, false},
      {"a body came in reach",
       [&] {
         rolling = &Sphere("rolling", {3.0f, 1.0f, 0.0f}, 0.5f);
         Body(*rolling, true);
       },
       true},
      {"nothing with the body still", [] {}, false},
      {"the body moved",
       [&] {
         rolling->transform().SetPosition({3.0f, 1.0f, 1.0f});
       },
       true},
      {"a wall resized in place",
       [&] {
         // The size changes while the position stays, bringing the near face from z = 5.5 to 5, so
         // comparing positions alone would miss it.
         wall.SetSize({4.0f, 2.0f, 2.0f});
       },
       true},
  };
  for (const Step& step : steps) {
    step.make();
    physics().SyncTransforms();
    EXPECT_EQ(fan.Prepare(origin, 10.0f), step.changed) << step.change;
  }
  EXPECT_TRUE(fan.Prepare(origin + glm::vec3(0.1f, 0.0f, 0.0f), 10.0f)) << "another origin";
  // Keeps the origin of the call before, so that the new layers are what makes it report a change.
  EXPECT_TRUE(fan.Prepare(origin + glm::vec3(0.1f, 0.0f, 0.0f), 10.0f, kAllLayers))
      << "other layers";
  EXPECT_TRUE(
      fan.Prepare(origin + glm::vec3(0.1f, 0.0f, 0.0f), 10.0f, kAllLayers, true, {10.0f, 90.0f}))
      << "another window";
}

TEST_F(FanQueries, RaysGrazingSidesAndCornersLinedUpWithTheOriginAnswerAlike) {
  // Each wall has a side on an axis or a corner on a diagonal through the origin, seen edge on,
  // in all four quadrants; the rays along those lines graze them
  for (float sx : {1.0f, -1.0f}) {
    for (float sz : {1.0f, -1.0f}) {
      // Spans x from 0 to 2 when sx is 1, so one side lies exactly in the plane x = 0, along the
      // ray down the z axis. The next box does the same for the x axis.
      Box("side", {sx * 1.0f, 1.0f, sz * 5.0f}, {2.0f, 2.0f, 2.0f});
      Box("end", {sx * 5.0f, 1.0f, sz * 1.0f}, {2.0f, 2.0f, 2.0f});
      // Spans x from 2 to 4 and z from 0.5 to 2, so its corner at (2, 2) is on the diagonal and
      // the rest of it lies to one side.
      Box("corner", {sx * 3.0f, 1.0f, sz * 1.25f}, {2.0f, 2.0f, 1.5f});
    }
  }
  const glm::vec3 origin{0.0f, 1.0f, 0.0f};
  FanQuery fan(physics(), origin, 10.0f);
  int hits = 0;
  for (int eighth = 0; eighth < 8; ++eighth) {
    const float base = kPi / 4 * static_cast<float>(eighth);
    for (float offset : {-1e-4f, -1e-6f, 0.0f, 1e-6f, 1e-4f}) {
      // The exact axes are written out, because the sine of a float's π is not quite 0 and the ray
      // would leave the plane of the sides it should run along.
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
  // Agreement alone would also hold if both casts missed everything, so a minimum of hits is
  // required.
  EXPECT_GE(hits, 8) << "the rays along the axes run along the sides and hit";
}

TEST_F(FanQueries, RaysThatAreNotHorizontalOrLongerThanPreparedStillAnswerRight) {
  BuildScene(4);
  const glm::vec3 origin{0.0f, 1.0f, 0.0f};
  FanQuery fan(physics(), origin, 5.0f, kObstacles);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> axis(-1.0f, 1.0f);
  for (int i = 0; i < 500; ++i) {
    // Sloped and of random length, so a fan made for horizontal rays has to recognise what its
    // partition cannot answer.
    const glm::vec3 direction{axis(random), axis(random) * 0.3f, axis(random)};
    // The reach prepared for and one six times as long, which can meet shapes that the preparation
    // left out.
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
  // Its top is at y = 0, one below the rays, so it is in reach without being hit by them.
  Box("floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
  const glm::vec3 ahead{0.0f, 0.0f, 1.0f};
  // Prepared here once and not again, so Raycast itself has to notice each of the changes below.
  FanQuery fan(physics(), {0.0f, 1.0f, 0.0f}, 20.0f);
  ASSERT_TRUE(fan.Raycast(ahead, 20.0f));
  EXPECT_EQ(fan.Raycast(ahead, 20.0f)->collider, &near);

  SphereCollider* added = nullptr;
  struct Step {
    const char* change;
    std::function<void()> make;
    const char* expected;
  };
  // Each step starts from the scene the last one left. The name is that of the collider then
  // nearest ahead, and null means that nothing is left to hit.
  const Step steps[] = {
      {"moved aside",
       [&] {
         near.transform().SetPosition({5.0f, 1.0f, 4.0f});
       },
       "far"},
      {"a new one in front",
       [&] {
         // Its front is at z = 1.5, ahead of the far wall's at 7.5.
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
    // An ASSERT, because the next line reads through the result and must not run when it is empty.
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
  // The far box is centred at z = 5 and 1 deep, so its near face is at 4.5. The distance counts
  // from the origin, not from where the ray leaves the surrounding box.
  EXPECT_FLOAT_EQ(hit->distance, 4.5f);
  // Nothing stands behind the origin, so a hit here could only be the surrounding box seen from
  // within.
  EXPECT_FALSE(fan.Raycast({0.0f, 0.0f, -1.0f}, 10.0f));
}

}  // namespace
}  // namespace engine
