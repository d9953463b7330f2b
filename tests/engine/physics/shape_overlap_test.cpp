// Tests for the exact overlap of two collider shapes, which trigger contacts come from: a table
// of touching, grazing and nested pairs of every kind, and random pairs of every kind, turned
// and stretched, answered as Bullet's narrow phase answers them wherever it is clear of the
// border.
#include "engine/physics/shape_overlap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <random>
#include <string>

#include "engine/physics/bullet_convert.h"

namespace engine {
namespace {

using Kind = ColliderShape::Kind;

// Checks ShapesOverlap in two ways: against a table of hand-worked pairs, and against Bullet's own
// contact test on random pairs. The small builders fill a ColliderShape and pass it through
// ScaledGeometry at a scale of one, so sizes in the tests are world sizes, and Pose supplies the
// transform that goes with each geometry. Both tests ask about a pair in both orders, because the
// answer must not depend on which shape comes first. NarrowPhase turns the same geometry and poses
// into Bullet objects and returns a signed distance, from which the random test derives the answer
// it expects.
ShapeGeometry Box(glm::vec3 size) {
  ColliderShape shape;
  shape.kind = Kind::Box;
  shape.size = size;
  return ScaledGeometry(shape, glm::vec3(1.0f));
}

// Sets only the kind and the radius, leaving the other fields of ColliderShape at their defaults.
ShapeGeometry Sphere(float radius) {
  ColliderShape shape;
  shape.kind = Kind::Sphere;
  shape.radius = radius;
  return ScaledGeometry(shape, glm::vec3(1.0f));
}

// Total length `height` along `direction`, caps included
ShapeGeometry Capsule(float radius, float height, int direction = 1) {
  ColliderShape shape;
  shape.kind = Kind::Capsule;
  shape.radius = radius;
  shape.height = height;
  // The direction is an axis index: 0 lies along x, 1 stands along y and 2 lies along z. A turn
  // from Pose is applied on top of it.
  shape.direction = direction;
  return ScaledGeometry(shape, glm::vec3(1.0f));
}

// The angles are Euler angles in degrees about x, y and z, turned to radians because glm::quat
// expects them so. Leaving them out gives the identity rotation.
btTransform Pose(glm::vec3 at, glm::vec3 degrees = glm::vec3(0.0f)) {
  return ToBullet(at, glm::quat(glm::radians(degrees)));
}

TEST(ShapeOverlap, DecidesTouchingGrazingAndNestedPairs) {
  struct Case {
    const char* name;
    ShapeGeometry a;
    btTransform poseA;
    ShapeGeometry b;
    btTransform poseB;
    bool overlap;
  };
  // Half the diagonal of a unit square, about 0.7071. A box with a 1 by 1 section turned by 45
  // degrees reaches this far from its axis, so two crossed ones meet edge to edge at 2 * 0.7071 =
  // 1.4142. For the capsule along the box edge at (1, 1), an offset of 0.5 * 0.7071 on both axes
  // is exactly its radius of 0.5 away.
  const float diagonal = std::sqrt(0.5f);
  // Box sizes are full lengths, so a box of size 2 has its face at 1 and a sphere of radius 0.5
  // touches it at 1.5. Some rows would fool a test of bounds alone: the sphere at 1.35 on each
  // axis is 0.35 * sqrt(3) = 0.606 from the corner, beyond its radius, though its bounds reach
  // back to 0.85. The capsule on the plate has its lowest point at 0.89 - 0.75 = 0.14, just under
  // the plate's top at 0.15. Exact touching counts as overlap.
  const Case cases[] = {
      {"spheres just touching", Sphere(1.0f), Pose({0, 0, 0}), Sphere(0.5f), Pose({1.5f, 0, 0}),
       true},
      {"spheres a hair apart", Sphere(1.0f), Pose({0, 0, 0}), Sphere(0.5f), Pose({1.501f, 0, 0}),
       false},
      {"sphere inside a sphere", Sphere(2.0f), Pose({0, 0, 0}), Sphere(0.1f), Pose({0.5f, 0, 0}),
       true},
      {"upright capsules side by side, a hair apart", Capsule(0.4f, 1.5f), Pose({0, 0, 0}),
       Capsule(0.4f, 1.5f), Pose({0.801f, 0.3f, 0}), false},
      {"upright capsules side by side, a hair inside", Capsule(0.4f, 1.5f), Pose({0, 0, 0}),
       Capsule(0.4f, 1.5f), Pose({0.799f, 0.3f, 0}), true},
      {"capsules end to end, caps touching", Capsule(0.5f, 2.0f), Pose({0, 0, 0}),
       Capsule(0.5f, 2.0f), Pose({0, 2.0f, 0}), true},
      {"crossed capsules, a hair apart", Capsule(0.5f, 4.0f, 0), Pose({0, 0, 0}),
       Capsule(0.5f, 4.0f, 2), Pose({0, 1.001f, 0}), false},
      {"crossed capsules, a hair inside", Capsule(0.5f, 4.0f, 0), Pose({0, 0, 0}),
       Capsule(0.5f, 4.0f, 2), Pose({0, 0.999f, 0}), true},
      {"sphere at a box face, a hair apart", Box({2, 2, 2}), Pose({0, 0, 0}), Sphere(0.5f),
       Pose({1.501f, 0, 0}), false},
      {"sphere at a box face, a hair inside", Box({2, 2, 2}), Pose({0, 0, 0}), Sphere(0.5f),
       Pose({1.499f, 0, 0}), true},
      {"sphere off a box corner, inside its bounds", Box({2, 2, 2}), Pose({0, 0, 0}), Sphere(0.5f),
       Pose({1.35f, 1.35f, 1.35f}), false},
      {"sphere inside a turned box", Box({4, 1, 1}), Pose({0, 0, 0}, {0, 45, 0}), Sphere(0.2f),
       Pose({1.0f, 0, -1.0f}), true},
      {"capsule through a box, both ends outside", Box({1, 1, 1}), Pose({0, 0, 0}),
       Capsule(0.1f, 6.0f, 0), Pose({0, 0, 0}), true},
      {"capsule lying along a box edge, a hair apart", Box({2, 2, 2}), Pose({0, 0, 0}),
       Capsule(0.5f, 6.0f, 2), Pose({1.0f + 0.5f * diagonal + 1e-3f, 1.0f + 0.5f * diagonal, 0}),
       false},
      {"capsule lying along a box edge, a hair inside", Box({2, 2, 2}), Pose({0, 0, 0}),
       Capsule(0.5f, 6.0f, 2), Pose({1.0f + 0.5f * diagonal - 1e-3f, 1.0f + 0.5f * diagonal, 0}),
       true},
      {"capsule standing on a thin plate", Box({2, 0.2f, 2}), Pose({0, 0.05f, 0}),
       Capsule(0.4f, 1.5f), Pose({0.9f, 0.89f, 0}), true},
      {"capsule beside a tilted slab, inside its bounds", Box({4, 0.2f, 4}),
       Pose({0, 0, 0}, {0, 0, 45}), Capsule(0.3f, 1.0f), Pose({-1.2f, 1.2f, 0}), false},
      {"boxes face to face, touching", Box({2, 2, 2}), Pose({0, 0, 0}), Box({1, 1, 1}),
       Pose({1.5f, 0.2f, 0.3f}), true},
      {"boxes face to face, a hair apart", Box({2, 2, 2}), Pose({0, 0, 0}), Box({1, 1, 1}),
       Pose({1.501f, 0.2f, 0.3f}), false},
      {"box corner to a box face, a hair apart", Box({2, 2, 2}), Pose({0, 0, 0}), Box({1, 1, 1}),
       Pose({1.0f + 0.5f * std::sqrt(2.0f) + 1e-3f, 0, 0}, {0, 45, 0}), false},
      {"box corner into a box face", Box({2, 2, 2}), Pose({0, 0, 0}), Box({1, 1, 1}),
       Pose({1.0f + 0.5f * std::sqrt(2.0f) - 1e-3f, 0, 0}, {0, 45, 0}), true},
      {"crossed boxes edge to edge, a hair apart", Box({4, 1, 1}), Pose({0, 0, 0}, {45, 0, 0}),
       Box({1, 1, 4}), Pose({0, 2 * diagonal + 1e-3f, 0}, {0, 0, 45}), false},
      {"crossed boxes edge to edge, a hair inside", Box({4, 1, 1}), Pose({0, 0, 0}, {45, 0, 0}),
       Box({1, 1, 4}), Pose({0, 2 * diagonal - 1e-3f, 0}, {0, 0, 45}), true},
      {"box inside a box", Box({6, 6, 6}), Pose({0, 0, 0}), Box({1, 1, 1}),
       Pose({1, 1, 1}, {10, 20, 30}), true},
  };
  for (const Case& c : cases) {
    // Puts the row's name into a failure message, since every row fails at the same two lines.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShapesOverlap(c.a, c.poseA, c.b, c.poseB), c.overlap);
    EXPECT_EQ(ShapesOverlap(c.b, c.poseB, c.a, c.poseA), c.overlap) << "the other way round";
  }
}

// Bullet's deepest contact point between the two shapes, when it finds one
class NarrowPhase {
 public:
  // Runs Bullet's contact test on two temporary objects, which need not be added to the world. An
  // empty result means that Bullet reported no contact point; a positive one means points were
  // reported but the surfaces are still apart.
  std::optional<btScalar> Deepest(const ShapeGeometry& a, const btTransform& poseA,
                                  const ShapeGeometry& b, const btTransform& poseB) {
    // The collision objects keep only raw pointers to the shapes, so these owners must live until
    // the contact test is over.
    const auto shapeA = BuildShape(a), shapeB = BuildShape(b);
    btCollisionObject objectA, objectB;
    objectA.setCollisionShape(shapeA.get());
    objectA.setWorldTransform(poseA);
    objectB.setCollisionShape(shapeB.get());
    objectB.setWorldTransform(poseB);
    Result result;
    world_.contactPairTest(&objectA, &objectB, result);
    return result.deepest;
  }

 private:
  struct Result : btCollisionWorld::ContactResultCallback {
    std::optional<btScalar> deepest;
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
      // Distances are signed and negative when the shapes penetrate, so the smallest is the
      // deepest: -0.1 replaces 0.02. Bullet may call this several times for one pair.
      if (!deepest || point.getDistance() < *deepest) deepest = point.getDistance();
      return 0;
    }
  };

  // The declaration order matters: the dispatcher takes the configuration and the world takes all
  // three, so each must be built before its users and destroyed after them.
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btCollisionWorld world_{&dispatcher_, &broadphase_, &configuration_};
};

TEST(ShapeOverlap, RandomPairsOfEveryKindAnswerAsBulletsNarrowPhase) {
  // Closer to the border than this, Bullet's iterative answers are not taken as the truth
  constexpr btScalar kClear = 2e-3f;
  // The fixed seed repeats the same pairs on every run with the same standard library, so a pair
  // number in a failure can be found again.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> size(0.1f, 3.0f);
  std::uniform_real_distribution<float> angle(-180.0f, 180.0f);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  std::uniform_int_distribution<int> pick(0, 2);
  // Draws a shape of the given kind: 0 is a box, 1 a sphere, 2 a capsule. The capsule's height is
  // drawn independently of its radius, so it may be less than the two caps need, for example
  // radius 1 with height 0.5.
  auto shape = [&](int kind) {
    if (kind == 0) return Box({size(random), size(random), size(random)});
    if (kind == 1) return Sphere(size(random) * 0.5f);
    return Capsule(size(random) * 0.4f, size(random) * 2.0f, pick(random));
  };
  NarrowPhase bullet;
  for (int kindA = 0; kindA < 3; ++kindA) {
    // Starting at kindA visits each unordered pair of kinds once; the swapped check below covers
    // the reverse order.
    for (int kindB = kindA; kindB < 3; ++kindB) {
      int overlapping = 0, apart = 0;
      for (int i = 0; i < 400; ++i) {
        const ShapeGeometry a = shape(kindA), b = shape(kindB);
        // The first shape stays at the origin and only the second is moved, as just their relative
        // position matters; both are turned.
        const btTransform poseA = Pose({0, 0, 0}, {angle(random), angle(random), angle(random)});
        // Near enough that about half the pairs overlap
        const glm::vec3 offset = glm::vec3(unit(random), unit(random), unit(random)) * 2.5f;
        const btTransform poseB = Pose(offset, {angle(random), angle(random), angle(random)});
        const std::optional<btScalar> deepest = bullet.Deepest(a, poseA, b, poseB);
        // Only a reported distance near zero is skipped. A pair without any contact point goes on
        // and counts as apart.
        if (deepest && std::abs(*deepest) < kClear) continue;
        // With -0.01 the pair overlaps; with 0.01, or with no contact at all, it is apart.
        const bool expected = deepest && *deepest < 0;
        SCOPED_TRACE("kinds " + std::to_string(kindA) + " and " + std::to_string(kindB) +
                     ", pair " + std::to_string(i));
        EXPECT_EQ(ShapesOverlap(a, poseA, b, poseB), expected);
        EXPECT_EQ(ShapesOverlap(b, poseB, a, poseA), expected);
        ++(expected ? overlapping : apart);
      }
      // Guards the test itself: if nearly all pairs gave one answer, or were skipped, a function
      // that always returned that answer could pass.
      EXPECT_GT(overlapping, 50);
      EXPECT_GT(apart, 50);
    }
  }
}

}  // namespace
}  // namespace engine
