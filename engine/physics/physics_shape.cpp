/*
 * Turns a collider's authored shape and the object's scale into a ShapeGeometry, and derives both
 * the Bullet shape and the exact query tests from those same numbers. Scale is used up in
 * ScaledGeometry, so the poses passed to the tests must hold only rotation and translation. Rays
 * and sphere centres are moved into the shape's frame, where the shape is centred on the origin
 * and aligned with the axes; distances survive that move, and only the normal has to be turned
 * back to world space. Nothing is kept between calls.
 */
#include "engine/physics/physics_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/bullet_convert.h"

namespace engine {
namespace {

// Bullet's narrow phase degenerates on shapes without any extent
constexpr btScalar kMinimumSize = 1e-4f;
// RayBox compares this with one direction component, RayCapsule with a squared length, where it
// stands for a sideways part of 1e-6.
constexpr btScalar kParallel = 1e-12f;

// `t` is a distance only because the ray direction is a unit vector; the normal is in the shape's
// frame.
struct LocalHit {
  btScalar t;
  btVector3 normal;
};

btVector3 Axis(int axis) {
  btVector3 unit(0, 0, 0);
  unit[axis] = 1;
  return unit;
}

// Clips the ray against the three pairs of faces: it enters the box at the latest entry and leaves
// at the earliest exit. With half extents of 1, origin (-3, 0, 0) and direction (1, 0, 0), x gives
// 2 and 4, so the hit is at 2 with normal (-1, 0, 0).
std::optional<LocalHit> RayBox(const btVector3& half, const btVector3& o, const btVector3& d) {
  btScalar enter = -std::numeric_limits<btScalar>::infinity();
  btScalar exit = std::numeric_limits<btScalar>::infinity();
  int enterAxis = -1;
  btScalar enterSign = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to a pair of faces never crosses them: it misses if it starts outside them,
    // and otherwise this axis sets no limit. Skipping it also avoids dividing by zero.
    if (std::abs(d[i]) < kParallel) {
      if (o[i] < -half[i] || o[i] > half[i]) return std::nullopt;
      continue;
    }
    const btScalar t1 = (-half[i] - o[i]) / d[i];
    const btScalar t2 = (half[i] - o[i]) / d[i];
    // The strict comparison lets the lower axis keep the normal when the ray meets an edge
    // exactly.
    if (std::min(t1, t2) > enter) {
      enter = std::min(t1, t2);
      enterAxis = i;
      enterSign = d[i] > 0 ? -1 : 1;
    }
    exit = std::min(exit, std::max(t1, t2));
  }
  // A negative entry means the ray starts inside or the box lies behind it
  if (enterAxis < 0 || enter > exit || enter < 0) return std::nullopt;
  btVector3 normal(0, 0, 0);
  normal[enterAxis] = enterSign;
  return LocalHit{enter, normal};
}

// Solves t² + 2bt + c = 0 for a unit direction. Radius 1 at the origin, seen from (0, 0, 3) along
// (0, 0, -1), gives b = -3, c = 8, discriminant 1 and t = 2.
std::optional<LocalHit> RaySphere(const btVector3& center, btScalar radius, const btVector3& o,
                                  const btVector3& d) {
  const btVector3 m = o - center;
  const btScalar b = m.dot(d);
  const btScalar c = m.length2() - radius * radius;
  // Negative c means the ray starts inside, positive b that it points away. Past this check t
  // cannot be negative, and a start on the surface heading inward hits at 0.
  if (c < 0 || b > 0) return std::nullopt;
  const btScalar discriminant = b * b - c;
  if (discriminant < 0) return std::nullopt;
  const btScalar t = -b - std::sqrt(discriminant);
  return LocalHit{t, (m + d * t).normalized()};
}

// The nearest hit among the cylinder's side and the two spheres at its ends.
std::optional<LocalHit> RayCapsule(const ShapeGeometry& g, const btVector3& o, const btVector3& d) {
  const btVector3 axis = Axis(g.axis);
  const btScalar r2 = g.radius * g.radius;
  const btScalar along = std::clamp(o[g.axis], -g.halfHeight, g.halfHeight);
  // The inside test must cover the whole capsule first: a ray starting in the cylinder but outside
  // an end sphere would otherwise hit that sphere from within.
  if ((o - axis * along).length2() < r2) return std::nullopt;

  std::optional<LocalHit> best;
  const btVector3 oAcross = o - axis * o[g.axis];
  const btVector3 dAcross = d - axis * d[g.axis];
  const btScalar a = dAcross.length2();
  // A ray along the axis can only meet a cap, and dividing by `a` would fail.
  if (a > kParallel) {
    const btScalar b = oAcross.dot(dAcross);
    const btScalar discriminant = b * b - a * (oAcross.length2() - r2);
    if (discriminant >= 0) {
      const btScalar t = (-b - std::sqrt(discriminant)) / a;
      // The cylinder is treated as endless up to here, so a side hit counts only between the cap
      // centres.
      if (t >= 0 && std::abs(o[g.axis] + d[g.axis] * t) <= g.halfHeight) {
        best = LocalHit{t, (oAcross + dAcross * t).normalized()};
      }
    }
  }
  for (btScalar end : {-g.halfHeight, g.halfHeight}) {
    const auto cap = RaySphere(axis * end, g.radius, o, d);
    if (cap && (!best || cap->t < best->t)) best = cap;
  }
  return best;
}

}  // namespace

// The tolerance is absolute up to 1 and relative above it: a half extent of 100 may differ by
// 0.001. Fields the kind does not use are compared too, which works because ScaledGeometry leaves
// them at their defaults.
bool ShapeGeometry::NearlyEquals(const ShapeGeometry& other) const {
  constexpr btScalar kTolerance = 1e-5f;
  auto near = [](btScalar a, btScalar b) {
    return std::abs(a - b) <= kTolerance * std::max<btScalar>(1, std::abs(a));
  };
  return kind == other.kind && axis == other.axis && near(radius, other.radius) &&
         near(halfHeight, other.halfHeight) && near(halfExtents.x(), other.halfExtents.x()) &&
         near(halfExtents.y(), other.halfExtents.y()) &&
         near(halfExtents.z(), other.halfExtents.z());
}

ShapeGeometry ScaledGeometry(const ColliderShape& shape, glm::vec3 lossyScale) {
  // A negative scale mirrors the object, which does not change the size of these symmetric shapes.
  const glm::vec3 scale = glm::abs(lossyScale);
  ShapeGeometry geometry;
  geometry.kind = shape.kind;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      const glm::vec3 half = glm::max(glm::abs(shape.size) * scale * 0.5f, glm::vec3(kMinimumSize));
      geometry.halfExtents = ToBullet(half);
      break;
    }
    case ColliderShape::Kind::Sphere:
      // A sphere cannot become an ellipsoid, so the largest scale wins: radius 0.5 at scale (1, 2,
      // 3) becomes 1.5.
      geometry.radius =
          std::max(std::abs(shape.radius) * std::max({scale.x, scale.y, scale.z}), kMinimumSize);
      break;
    case ColliderShape::Kind::Capsule: {
      // A direction outside 0 to 2 falls back to y.
      const int axis = shape.direction >= 0 && shape.direction <= 2 ? shape.direction : 1;
      const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
      geometry.axis = axis;
      geometry.radius = std::max(std::abs(shape.radius) * across, kMinimumSize);
      // The authored height includes the caps: height 2 and radius 0.5 leave a half height of 0.5.
      // A height below the diameter gives 0, which makes a sphere.
      geometry.halfHeight =
          std::max(std::abs(shape.height) * scale[axis] * 0.5f - geometry.radius, 0.0f);
      break;
    }
  }
  return geometry;
}

std::unique_ptr<btCollisionShape> BuildShape(const ShapeGeometry& geometry) {
  switch (geometry.kind) {
    case ColliderShape::Kind::Box: {
      // Bullet keeps the margin inside the half extents; without one, contacts and the
      // broadphase see the box as authored
      auto box = std::make_unique<btBoxShape>(geometry.halfExtents);
      box->setMargin(0);
      return box;
    }
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(geometry.radius);
    case ColliderShape::Kind::Capsule: {
      // Bullet's capsule height is the distance between the cap centres, without the caps.
      const btScalar length = geometry.halfHeight * 2;
      if (geometry.axis == 0) return std::make_unique<btCapsuleShapeX>(geometry.radius, length);
      if (geometry.axis == 2) return std::make_unique<btCapsuleShapeZ>(geometry.radius, length);
      return std::make_unique<btCapsuleShape>(geometry.radius, length);
    }
  }
  return nullptr;
}

std::optional<ShapeRayHit> RayShape(const ShapeGeometry& geometry, const btTransform& pose,
                                    const btVector3& origin, const btVector3& direction,
                                    btScalar maxDistance) {
  const btTransform inverse = pose.inverse();
  // The direction takes only the rotation; applying the translation as well would bend it.
  return RayShapeLocal(geometry, pose.getBasis(), inverse(origin), inverse.getBasis() * direction,
                       maxDistance);
}

std::optional<ShapeRayHit> RayShapeLocal(const ShapeGeometry& geometry, const btMatrix3x3& basis,
                                         const btVector3& localOrigin,
                                         const btVector3& localDirection, btScalar maxDistance) {
  const btVector3& o = localOrigin;
  const btVector3& d = localDirection;
  std::optional<LocalHit> hit;
  switch (geometry.kind) {
    case ColliderShape::Kind::Box:
      hit = RayBox(geometry.halfExtents, o, d);
      break;
    case ColliderShape::Kind::Sphere:
      hit = RaySphere(btVector3(0, 0, 0), geometry.radius, o, d);
      break;
    case ColliderShape::Kind::Capsule:
      hit = RayCapsule(geometry, o, d);
      break;
  }
  // A hit at exactly maxDistance still counts.
  if (!hit || hit->t > maxDistance) return std::nullopt;
  return ShapeRayHit{hit->t, basis * hit->normal};
}

ShapeBounds BoundsOf(const ShapeGeometry& geometry, const btTransform& pose) {
  const btMatrix3x3& basis = pose.getBasis();
  btVector3 extent;
  btVector3 center = pose.getOrigin();
  switch (geometry.kind) {
    case ColliderShape::Kind::Box:
      // Row i of the absolute rotation sums what each half extent adds along world axis i: a unit
      // half-extent cube turned 45 degrees about y reaches 1.414 on x.
      for (int i = 0; i < 3; ++i) extent[i] = basis[i].absolute().dot(geometry.halfExtents);
      break;
    case ColliderShape::Kind::Sphere:
      extent = btVector3(geometry.radius, geometry.radius, geometry.radius);
      break;
    case ColliderShape::Kind::Capsule: {
      const btVector3 axis = basis.getColumn(geometry.axis) * geometry.halfHeight;
      extent = axis.absolute() + btVector3(geometry.radius, geometry.radius, geometry.radius);
      break;
    }
  }
  // Far beyond the error of the exact tests, which work in the shape's frame
  constexpr btScalar kAbsolute = 1e-4f;
  // Rounding error grows with the coordinates, so the padding does too: a centre at 1000 on x with
  // extent 1 is padded by about 0.0101 there.
  constexpr btScalar kRelative = 1e-5f;
  const btVector3 size = center.absolute() + extent;
  const btVector3 pad = btVector3(kAbsolute, kAbsolute, kAbsolute) + size * kRelative;
  return {center - extent - pad, center + extent + pad};
}

bool SphereOverlapsShape(const ShapeGeometry& geometry, const btTransform& pose,
                         const btVector3& center, btScalar radius) {
  // In the shape's frame each case reduces to the distance from the sphere's centre to the nearest
  // point of a box, a point or a segment. The radius must not be negative, since squaring would
  // hide its sign.
  const btVector3 c = pose.invXform(center);
  switch (geometry.kind) {
    case ColliderShape::Kind::Box: {
      const btVector3& h = geometry.halfExtents;
      const btVector3 closest(std::clamp(c.x(), -h.x(), h.x()), std::clamp(c.y(), -h.y(), h.y()),
                              std::clamp(c.z(), -h.z(), h.z()));
      return (c - closest).length2() <= radius * radius;
    }
    case ColliderShape::Kind::Sphere: {
      const btScalar reach = radius + geometry.radius;
      return c.length2() <= reach * reach;
    }
    case ColliderShape::Kind::Capsule: {
      const btScalar along =
          std::clamp(c[geometry.axis], -geometry.halfHeight, geometry.halfHeight);
      const btScalar reach = radius + geometry.radius;
      return (c - Axis(geometry.axis) * along).length2() <= reach * reach;
    }
  }
  return false;
}

}  // namespace engine
