#include "engine/physics/shape_overlap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Below this squared length a segment is a point
constexpr btScalar kPointLength2 = 1e-12f;
// Added to the rotation between two boxes so that parallel edges, whose cross product is
// nearly zero, do not make a separating axis of rounding noise
constexpr btScalar kParallelSlack = 1e-6f;

// A sphere or capsule: every point within `radius` of the segment from `from` to `to`
struct Rounded {
  btVector3 from;
  btVector3 to;
  btScalar radius;
};

Rounded RoundedOf(const ShapeGeometry& g, const btTransform& pose) {
  if (g.kind == ColliderShape::Kind::Sphere) return {pose.getOrigin(), pose.getOrigin(), g.radius};
  const btVector3 half = pose.getBasis().getColumn(g.axis) * g.halfHeight;
  return {pose.getOrigin() - half, pose.getOrigin() + half, g.radius};
}

// The closest points of two segments, as in Ericson's Real-Time Collision Detection (5.1.9):
// after one parameter is clamped the other is found again, which also settles parallel segments
btScalar SegmentsDistance2(const Rounded& first, const Rounded& second) {
  const btVector3 d1 = first.to - first.from;
  const btVector3 d2 = second.to - second.from;
  const btVector3 r = first.from - second.from;
  const btScalar a = d1.length2(), e = d2.length2(), f = d2.dot(r);
  btScalar s = 0, t = 0;
  if (a <= kPointLength2 && e <= kPointLength2) return r.length2();
  if (a <= kPointLength2) {
    t = std::clamp(f / e, btScalar(0), btScalar(1));
  } else {
    const btScalar c = d1.dot(r);
    if (e <= kPointLength2) {
      s = std::clamp(-c / a, btScalar(0), btScalar(1));
    } else {
      const btScalar b = d1.dot(d2);
      const btScalar denominator = a * e - b * b;
      if (denominator > 0) s = std::clamp((b * f - c * e) / denominator, btScalar(0), btScalar(1));
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, btScalar(0), btScalar(1));
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, btScalar(0), btScalar(1));
      }
    }
  }
  return (first.from + d1 * s - (second.from + d2 * t)).length2();
}

// Squared distance from the point `from + t * along` to the box of half extents `half`
btScalar PointBoxDistance2(const btVector3& from, const btVector3& along, btScalar t,
                           const btVector3& half) {
  btScalar sum = 0;
  for (int i = 0; i < 3; ++i) {
    const btScalar outside = std::abs(from[i] + along[i] * t) - half[i];
    if (outside > 0) sum += outside * outside;
  }
  return sum;
}

// Squared distance from the segment `from + t * along`, t in [0, 1], to the box of half
// extents `half` around the origin. It is convex in t and quadratic between the points where
// the segment crosses a face's plane, so the least of each piece's minimum is the answer.
btScalar SegmentBoxDistance2(const btVector3& from, const btVector3& along, const btVector3& half) {
  std::array<btScalar, 8> breaks{};
  int count = 0;
  breaks[count++] = 0;
  for (int i = 0; i < 3; ++i) {
    if (along[i] == 0) continue;
    for (const btScalar plane : {-half[i], half[i]}) {
      const btScalar t = (plane - from[i]) / along[i];
      if (t > 0 && t < 1) breaks[count++] = t;
    }
  }
  breaks[count++] = 1;
  // Six crossings at most: an insertion sort
  for (int k = 1; k < count; ++k) {
    for (int j = k; j > 0 && breaks[j] < breaks[j - 1]; --j) std::swap(breaks[j], breaks[j - 1]);
  }
  btScalar best = std::numeric_limits<btScalar>::infinity();
  for (int k = 0; k < count; ++k) {
    best = std::min(best, PointBoxDistance2(from, along, breaks[k], half));
    if (k + 1 == count) break;
    // Within the piece every axis stays on one side of the box or within it
    const btScalar middle = (breaks[k] + breaks[k + 1]) / 2;
    btScalar a = 0, b = 0;
    for (int i = 0; i < 3; ++i) {
      const btScalar at = from[i] + along[i] * middle;
      if (std::abs(at) <= half[i]) continue;
      const btScalar offset = from[i] - (at > 0 ? half[i] : -half[i]);
      a += along[i] * along[i];
      b += along[i] * offset;
    }
    if (a > 0) {
      const btScalar t = std::clamp(-b / a, breaks[k], breaks[k + 1]);
      best = std::min(best, PointBoxDistance2(from, along, t, half));
    }
  }
  return best;
}

bool RoundedOverlapsBox(const Rounded& rounded, const btVector3& half, const btTransform& box) {
  const btVector3 from = box.invXform(rounded.from);
  const btVector3 along = box.getBasis().transpose() * (rounded.to - rounded.from);
  return SegmentBoxDistance2(from, along, half) <= rounded.radius * rounded.radius;
}

// Separating axes of two boxes, as in Ericson's Real-Time Collision Detection (4.4.1): the
// three face normals of each and the nine cross products of their edges
bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB,
                  const btTransform& b) {
  const btMatrix3x3 rotation = a.getBasis().transpose() * b.getBasis();
  const btVector3 t = a.invXform(b.getOrigin());
  btMatrix3x3 absolute;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) absolute[i][j] = std::abs(rotation[i][j]) + kParallelSlack;
  }
  for (int i = 0; i < 3; ++i) {
    const btScalar rb =
        halfB[0] * absolute[i][0] + halfB[1] * absolute[i][1] + halfB[2] * absolute[i][2];
    if (std::abs(t[i]) > halfA[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra =
        halfA[0] * absolute[0][j] + halfA[1] * absolute[1][j] + halfA[2] * absolute[2][j];
    const btScalar along = t[0] * rotation[0][j] + t[1] * rotation[1][j] + t[2] * rotation[2][j];
    if (std::abs(along) > ra + halfB[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = halfA[i1] * absolute[i2][j] + halfA[i2] * absolute[i1][j];
      const btScalar rb = halfB[j1] * absolute[i][j2] + halfB[j2] * absolute[i][j1];
      const btScalar along = t[i2] * rotation[i1][j] - t[i1] * rotation[i2][j];
      if (std::abs(along) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool ShapesOverlap(const ShapeGeometry& a, const btTransform& poseA, const ShapeGeometry& b,
                   const btTransform& poseB) {
  const bool boxA = a.kind == ColliderShape::Kind::Box;
  const bool boxB = b.kind == ColliderShape::Kind::Box;
  if (boxA && boxB) return BoxesOverlap(a.halfExtents, poseA, b.halfExtents, poseB);
  if (boxA) return RoundedOverlapsBox(RoundedOf(b, poseB), a.halfExtents, poseA);
  if (boxB) return RoundedOverlapsBox(RoundedOf(a, poseA), b.halfExtents, poseB);
  const Rounded first = RoundedOf(a, poseA), second = RoundedOf(b, poseB);
  const btScalar reach = first.radius + second.radius;
  return SegmentsDistance2(first, second) <= reach * reach;
}

}  // namespace engine
