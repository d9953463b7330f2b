#include "engine/physics/fan_query.h"

#include <LinearMath/btAabbUtil2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/base/euler.h"
#include "engine/physics/bullet_convert.h"
#include "engine/physics/physics_scene.h"

namespace engine {
namespace {

constexpr btScalar kTurn = 4;
// Directions this close to a box corner, in the pseudo-angle below, get full tests...
constexpr btScalar kCornerAngle = 1e-4f;
// ...and so do those whose hit would land this close to one, whatever its distance
constexpr btScalar kCornerDistance = 1e-3f;
// Many roundings of a pseudo-angle near a full turn
constexpr btScalar kSeam = 4e-6f;
// A face's distance estimated from world geometry lies this close to the exact test's answer,
// with a wide margin
constexpr btScalar kDistanceSlack = 1e-3f;
constexpr btScalar kDistanceShare = 1e-4f;
// A box counts as upright when its vertical axis leans less than this
constexpr btScalar kTilt = 1e-6f;
// The window reaches this far past the outermost rays
constexpr btScalar kWindowPad = 1e-3f;
// A partition covers this much more on either side of its window, so that a cone turning in
// place keeps it for several frames
constexpr btScalar kWindowReuse = 0.125f;
constexpr btScalar kNowhere = std::numeric_limits<btScalar>::infinity();
constexpr uint32_t kNoPiece = std::numeric_limits<uint32_t>::max();

// Stands in for the angle of (x, z): rises monotonically from 0 to 4 over a full turn, a quarter
// turn per unit, and needs no atan2
btScalar PseudoAngle(btScalar x, btScalar z) {
  if (z >= 0) return x >= 0 ? z / (x + z) : 1 - x / (-x + z);
  return x < 0 ? 2 - z / (-x - z) : 3 + x / (x - z);
}

// Level-sized offsets never come near overflowing, so std::hypot's care is not needed
btScalar Length(const std::array<btScalar, 2>& offset) {
  return std::sqrt(offset[0] * offset[0] + offset[1] * offset[1]);
}

btScalar Slack(btScalar distance) {
  return kDistanceSlack + kDistanceShare * distance;
}

// Directions from `origin` into the footprint of `bounds` as [start, end], start in [0, 4) and
// end up to a turn past it; false when the footprint holds the origin and so every direction
bool SpanOf(const ShapeBounds& bounds, const btVector3& origin, btScalar& start, btScalar& end) {
  const btScalar x0 = bounds.min.x() - origin.x(), x1 = bounds.max.x() - origin.x();
  const btScalar z0 = bounds.min.z() - origin.z(), z1 = bounds.max.z() - origin.z();
  if (x0 <= 0 && x1 >= 0 && z0 <= 0 && z1 >= 0) return false;
  std::array<btScalar, 4> angles{PseudoAngle(x0, z0), PseudoAngle(x1, z0), PseudoAngle(x0, z1),
                                 PseudoAngle(x1, z1)};
  std::sort(angles.begin(), angles.end());
  // The footprint does not hold the origin, so it covers less than half a turn: the corners' range
  // is all but the widest gap between them
  int widest = 3;
  btScalar widestGap = angles[0] + kTurn - angles[3];
  for (int i = 0; i < 3; ++i) {
    if (angles[i + 1] - angles[i] > widestGap) {
      widestGap = angles[i + 1] - angles[i];
      widest = i;
    }
  }
  start = angles[(widest + 1) % 4] - kCornerAngle;
  end = angles[widest] + kCornerAngle;
  if (end < start) end += kTurn;
  if (start < 0) {
    start += kTurn;
    end += kTurn;
  }
  return true;
}

// A horizontal direction whose pseudo-angle is `angle`, any number of turns round
std::array<double, 2> DirectionAt(double angle) {
  angle -= kTurn * std::floor(angle / kTurn);
  const double quarter = std::floor(angle), f = angle - quarter;
  if (quarter == 0) return {1 - f, f};
  if (quarter == 1) return {-f, 1 - f};
  if (quarter == 2) return {f - 1, -f};
  return {f, f - 1};
}

// The distance from `origin` to the footprint, which no horizontal hit can undercut
btScalar Gap(const ShapeBounds& bounds, const btVector3& origin) {
  const btScalar dx =
      std::max({bounds.min.x() - origin.x(), btScalar(0), origin.x() - bounds.max.x()});
  const btScalar dz =
      std::max({bounds.min.z() - origin.z(), btScalar(0), origin.z() - bounds.max.z()});
  return std::sqrt(dx * dx + dz * dz);
}

bool SameGeometry(const ShapeGeometry& a, const ShapeGeometry& b) {
  return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius &&
         a.halfHeight == b.halfHeight && a.axis == b.axis;
}

bool SameCandidate(const FanCandidate& a, const FanCandidate& b) {
  return a.entry == b.entry && a.pose == b.pose && a.bounds.min == b.bounds.min &&
         a.bounds.max == b.bounds.max;
}

}  // namespace

struct FanQuery::Impl {
  // A gathered collider with the ray test's per-origin part done
  struct Target {
    const ColliderEntry* entry;
    btMatrix3x3 basis;
    btMatrix3x3 inverseBasis;
    btVector3 localOrigin;
    btScalar nearest;
    // The broadphase's box for it, which the general ray cast tests first: a ray grazing a corner
    // can pass the shape's own test and miss this one
    std::array<btVector3, 2> culling;
  };

  // A stretch of directions, [start, end] within [0, 4], over one target. A face piece is one
  // where every ray enters an upright box through the same side face, well clear of its edges;
  // other pieces are answered by the full test.
  struct Piece {
    btScalar start;
    btScalar end;
    // No hit in these directions comes nearer
    btScalar lower;
    uint32_t target;
    // The face's local axis, 0 or 2; -1 for full tests
    int axis;
    // Face: its outward normal in the world's x-z plane, so that a ray along u meets it at
    // about lower / -(n · u)
    btScalar normalX;
    btScalar normalZ;
    // Face: no ray through it meets it further away than this
    btScalar far;
    // Face: row `axis` of the box's inverse basis, which turns a ray into the box's frame, and
    // the entering slab's numerators, for a ray rising along the axis and otherwise, as the box
    // test forms them
    btScalar rowX = 0;
    btScalar rowY = 0;
    btScalar rowZ = 0;
    btScalar rising = 0;
    btScalar falling = 0;
  };

  struct Aim {
    btVector3 from{0, 0, 0};
    btScalar reach = 0;
    uint32_t layerMask = 0;
    bool hitTriggers = true;
    // Pseudo-angles [first, last], last up to a turn past first
    btScalar first = 0;
    btScalar last = kTurn;

    bool operator==(const Aim&) const = default;
    // The same rays reach the same colliders, and this window lies within `other`'s
    bool Within(const Aim& other) const {
      if (from != other.from || reach != other.reach || layerMask != other.layerMask ||
          hitTriggers != other.hitTriggers)
        return false;
      return (first >= other.first && last <= other.last) ||
             (first + kTurn >= other.first && last + kTurn <= other.last);
    }
    // This window widened by `pad` on either side, or the full turn
    Aim Widened(btScalar pad) const {
      Aim wide = *this;
      if (last - first + 2 * pad >= kTurn) {
        wide.first = 0;
        wide.last = kTurn;
        return wide;
      }
      wide.first = first - pad;
      wide.last = last + pad;
      if (wide.first < 0) {
        wide.first += kTurn;
        wide.last += kTurn;
      }
      return wide;
    }
  };

  explicit Impl(PhysicsScene& physics) : scene(physics) {}

  bool Gather();
  void Partition();
  void AddTarget(const FanCandidate& candidate);
  void AddBox(const Target& target, uint32_t index);
  void AddPiece(Piece piece);
  bool InWindow(btScalar angle) const {
    return (angle >= aim.first && angle <= aim.last) ||
           (angle + kTurn >= aim.first && angle + kTurn <= aim.last);
  }
  size_t Locate(btScalar angle);
  // The nearest hit along a ray: its target, distance, and the face it entered or the normal
  struct Found {
    const Target* target = nullptr;
    btScalar distance = 0;
    const Piece* face = nullptr;
    // The face's normal along its axis, in the box's frame
    btScalar faceSign = 0;
    // Others' normal, in the world's
    btVector3 normal{0, 0, 0};
  };
  // The ray's direction along the face's axis in the box's frame: row `axis` of the full product
  // inverseBasis * unit
  static btScalar FaceDirection(const Piece& piece, const btVector3& unit) {
    return piece.rowX * unit.x() + piece.rowY * unit.y() + piece.rowZ * unit.z();
  }
  Found FaceHit(const Piece& piece, const btVector3& unit, btScalar rayReach) const;
  // In the directions of `interval`
  Found Nearest(const btVector3& unit, size_t interval, btScalar rayReach);
  bool BroadphaseMeets(const Target& target, const btVector3& unit, btScalar rayReach) const;
  // Whether the ray can be answered from the partition rather than by the general ray cast
  bool Direct(glm::vec3 direction, btScalar reach, btScalar angle) const;

  PhysicsScene& scene;
  glm::vec3 origin{0.0f};
  Aim aim;
  Aim gathered;
  bool everGathered = false;
  uint64_t generation = 0;
  std::vector<FanCandidate> candidates;
  // What the last partition was built from: an entry may have been reused or reshaped since
  std::vector<FanCandidate> previous;
  std::vector<std::pair<uint64_t, ShapeGeometry>> previousShapes;
  std::vector<Target> targets;
  std::vector<Piece> pieces;
  // Interval i holds the directions [cuts[i], cuts[i + 1]) (the last one 4 too) and the pieces
  // itemStart[i] .. itemStart[i + 1] of items, lowest bound first
  std::vector<btScalar> cuts;
  std::vector<uint32_t> itemStart;
  std::vector<uint32_t> items;
  std::vector<uint32_t> fill;
  std::vector<btScalar> nearestFar;
  // Unit directions a hair either side of each cut, [2k] before cut k and [2k + 1] after it
  std::vector<std::array<double, 2>> cutDirections;
  // Per interval, the face piece that answers all of it alone, or kNoPiece
  std::vector<uint32_t> soleFace;
  size_t cursor = 0;
};

bool FanQuery::Impl::Gather() {
  scene.GatherFan(aim.from, aim.reach, aim.layerMask, aim.hitTriggers, candidates);
  generation = scene.generation();
  // In the order colliders joined, which the grid's layout does not change
  std::sort(candidates.begin(), candidates.end(),
            [](const FanCandidate& a, const FanCandidate& b) { return a.entry->id < b.entry->id; });
  bool same = everGathered && aim.Within(gathered) && candidates.size() == previous.size();
  for (size_t i = 0; same && i < candidates.size(); ++i) {
    same = SameCandidate(candidates[i], previous[i]) &&
           candidates[i].entry->id == previousShapes[i].first &&
           SameGeometry(candidates[i].entry->geometry, previousShapes[i].second);
  }
  if (same) return false;
  everGathered = true;
  gathered = aim.Widened(kWindowReuse);
  previous.assign(candidates.begin(), candidates.end());
  previousShapes.clear();
  for (const FanCandidate& candidate : candidates) {
    previousShapes.emplace_back(candidate.entry->id, candidate.entry->geometry);
  }
  Partition();
  return true;
}

void FanQuery::Impl::Partition() {
  targets.clear();
  pieces.clear();
  for (const FanCandidate& candidate : candidates) AddTarget(candidate);
  // Lowest bound first, so that each interval's list comes out in that order
  std::sort(pieces.begin(), pieces.end(), [&](const Piece& a, const Piece& b) {
    if (a.lower != b.lower) return a.lower < b.lower;
    return targets[a.target].entry->id < targets[b.target].entry->id;
  });
  cuts.clear();
  cuts.push_back(0);
  cuts.push_back(kTurn);
  for (const Piece& piece : pieces) {
    cuts.push_back(piece.start);
    cuts.push_back(piece.end);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
  const size_t intervals = cuts.size() - 1;
  // The intervals a piece covers: from the one holding its start to the last starting before
  // its end
  auto first = [&](const Piece& piece) {
    return static_cast<size_t>(std::upper_bound(cuts.begin(), cuts.end(), piece.start) -
                               cuts.begin() - 1);
  };
  auto last = [&](const Piece& piece) {
    return static_cast<size_t>(std::lower_bound(cuts.begin(), cuts.end(), piece.end) -
                               cuts.begin() - 1);
  };
  // A face piece's hits over interval i: a ray along u meets its plane at lower / -(n · u),
  // which over a stretch of directions facing the plane peaks at one end. The ends reach a
  // little further for the rays whose rounded angles fall inside, and the sums are made in
  // double.
  cutDirections.resize(2 * cuts.size());
  for (size_t k = 0; k < cuts.size(); ++k) {
    for (const int side : {0, 1}) {
      const auto [x, z] = DirectionAt(static_cast<double>(cuts[k]) + (side ? kSeam : -kSeam));
      const double length = std::sqrt(x * x + z * z);
      cutDirections[2 * k + side] = {x / length, z / length};
    }
  }
  auto farOver = [&](const Piece& piece, size_t i) {
    if (piece.axis < 0) return kNowhere;
    double peak = 0;
    for (const auto& [x, z] : {cutDirections[2 * i], cutDirections[2 * i + 3]}) {
      const double facing = -(piece.normalX * x + piece.normalZ * z);
      if (!(facing > 0)) return piece.far;
      peak = std::max(peak, piece.lower / facing);
    }
    const auto bound = static_cast<btScalar>(peak * (1 + 1e-5));
    return std::min(piece.far, bound + Slack(bound));
  };
  // A face covering an interval bounds the distance of every hit in it; pieces wholly behind
  // that bound cannot be the nearest there and are left out. Pieces come lowest bound first, so
  // the bound is in place before they are looked at.
  nearestFar.assign(intervals, kNowhere);
  auto visit = [&](auto&& add) {
    std::fill(nearestFar.begin(), nearestFar.end(), kNowhere);
    for (uint32_t index = 0; index < pieces.size(); ++index) {
      const Piece& piece = pieces[index];
      const btScalar nearest = piece.lower - Slack(piece.lower);
      for (size_t i = first(piece), end = last(piece); i <= end && i < intervals; ++i) {
        if (nearest > nearestFar[i]) continue;
        add(i, index);
        nearestFar[i] = std::min(nearestFar[i], farOver(piece, i));
      }
    }
  };
  itemStart.assign(intervals + 1, 0);
  visit([&](size_t i, uint32_t) { ++itemStart[i + 1]; });
  for (size_t i = 0; i < intervals; ++i) itemStart[i + 1] += itemStart[i];
  items.resize(itemStart[intervals]);
  fill.assign(itemStart.begin(), itemStart.end() - 1);
  visit([&](size_t i, uint32_t index) { items[fill[i]++] = index; });
  // The bound only falls as nearer faces come in: what lies wholly behind the final one goes too,
  // which leaves more intervals to a single face
  uint32_t kept = 0;
  for (size_t i = 0; i < intervals; ++i) {
    const uint32_t begin = itemStart[i], end = itemStart[i + 1];
    itemStart[i] = kept;
    for (uint32_t k = begin; k < end; ++k) {
      const Piece& piece = pieces[items[k]];
      if (piece.lower - Slack(piece.lower) <= nearestFar[i]) items[kept++] = items[k];
    }
  }
  itemStart[intervals] = kept;
  items.resize(kept);
  soleFace.resize(intervals);
  for (size_t i = 0; i < intervals; ++i) {
    const bool sole = itemStart[i + 1] - itemStart[i] == 1 && pieces[items[itemStart[i]]].axis >= 0;
    soleFace[i] = sole ? items[itemStart[i]] : kNoPiece;
  }
  cursor = 0;
}

void FanQuery::Impl::AddPiece(Piece piece) {
  auto keep = [&](const Piece& part) {
    if (part.end < part.start) return;
    const bool seen = (part.start <= gathered.last && part.end >= gathered.first) ||
                      (part.start + kTurn <= gathered.last && part.end + kTurn >= gathered.first);
    if (seen) pieces.push_back(part);
  };
  if (piece.start >= kTurn) {
    piece.start -= kTurn;
    piece.end -= kTurn;
  }
  if (piece.end > kTurn) {
    Piece wrapped = piece;
    wrapped.start = 0;
    wrapped.end = piece.end - kTurn;
    piece.end = kTurn;
    keep(wrapped);
  }
  keep(piece);
}

void FanQuery::Impl::AddTarget(const FanCandidate& candidate) {
  const btTransform inverse = candidate.pose.inverse();
  const auto index = static_cast<uint32_t>(targets.size());
  targets.push_back({candidate.entry,
                     candidate.pose.getBasis(),
                     inverse.getBasis(),
                     inverse(aim.from),
                     Gap(candidate.bounds, aim.from),
                     {candidate.culling.min, candidate.culling.max}});
  const Target& target = targets.back();
  const ShapeGeometry& geometry = candidate.entry->geometry;
  const btMatrix3x3& basis = target.basis;
  if (geometry.kind == ColliderShape::Kind::Box && std::abs(basis[0][1]) <= kTilt &&
      std::abs(basis[2][1]) <= kTilt) {
    const btVector3& o = target.localOrigin;
    const btVector3& half = geometry.halfExtents;
    const btScalar gapX = std::abs(o.x()) - half.x();
    const btScalar gapZ = std::abs(o.z()) - half.z();
    // Leaning by kTilt, a ray stays inside the box's height over this much of it
    const btScalar heightMargin = kDistanceSlack + 4 * kTilt * aim.reach;
    if (std::abs(o.y()) < half.y() - heightMargin) {
      // Standing inside the footprint, a horizontal ray starts inside the box and never hits it
      if (gapX < -kDistanceSlack && gapZ < -kDistanceSlack) return;
      if (std::abs(gapX) > kDistanceSlack && std::abs(gapZ) > kDistanceSlack) {
        AddBox(target, index);
        return;
      }
    }
  }
  btScalar start = 0, end = kTurn;
  if (!SpanOf(candidate.bounds, aim.from, start, end)) end = kTurn;
  AddPiece({start, end, target.nearest, index, -1, 0, 0, kNowhere});
}

// An upright box seen from outside its footprint: its one or two side faces towards the origin
// as face pieces, the directions near its corners for full tests
void FanQuery::Impl::AddBox(const Target& target, uint32_t index) {
  const btVector3& o = target.localOrigin;
  const btVector3& half = target.entry->geometry.halfExtents;
  const btMatrix3x3& basis = target.basis;
  // The box's centre from the origin
  const btVector3 center = basis * -o;
  // Offsets from the origin in the x-z plane
  auto corner = [&](btScalar x, btScalar z) {
    return std::array<btScalar, 2>{center.x() + basis[0][0] * x + basis[0][2] * z,
                                   center.z() + basis[2][0] * x + basis[2][2] * z};
  };
  auto zone = [&](const std::array<btScalar, 2>& at) {
    const btScalar angle = PseudoAngle(at[0], at[1]);
    const btScalar width = kCornerAngle + kCornerDistance / Length(at);
    // Reaching a little into the faces on either side, so that no rounding of their ends,
    // wrapped round or not, leaves a gap between them
    btScalar start = angle - width - kSeam;
    if (start < 0) start += kTurn;
    AddPiece({start, start + 2 * (width + kSeam), target.nearest, index, -1, 0, 0, kNowhere});
    return width;
  };
  const btScalar signX = o.x() > 0 ? 1 : -1, signZ = o.z() > 0 ? 1 : -1;
  const bool faceX = std::abs(o.x()) > half.x(), faceZ = std::abs(o.z()) > half.z();
  auto face = [&](int axis, const std::array<btScalar, 2>& a, const std::array<btScalar, 2>& b,
                  btScalar widthA, btScalar widthB) {
    btScalar start = PseudoAngle(a[0], a[1]), end = PseudoAngle(b[0], b[1]);
    btScalar startWidth = widthA, endWidth = widthB;
    // A face seen from outside spans less than half a turn
    btScalar span = end - start;
    if (span < 0) span += kTurn;
    if (span > kTurn / 2) {
      std::swap(start, end);
      std::swap(startWidth, endWidth);
      span = kTurn - span;
    }
    if (span <= startWidth + endWidth) return;
    const btScalar sign = axis == 0 ? signX : signZ;
    const btScalar lower = axis == 0 ? std::abs(o.x()) - half.x() : std::abs(o.z()) - half.z();
    // The farther corner's distance bounds every hit on the segment between them
    const btScalar far = std::max(Length(a), Length(b));
    const btVector3& row = target.inverseBasis[axis];
    AddPiece({start + startWidth, start + span - endWidth, lower, index, axis,
              basis[0][axis] * sign, basis[2][axis] * sign, far + Slack(far), row.x(), row.y(),
              row.z(), -half[axis] - o[axis], half[axis] - o[axis]});
  };
  // The corners: on the x face, on the z face, and the one they share
  const auto xNear = corner(signX * half.x(), -signZ * half.z());
  const auto shared = corner(signX * half.x(), signZ * half.z());
  const auto zNear = corner(-signX * half.x(), signZ * half.z());
  const btScalar sharedWidth = zone(shared);
  if (faceX) face(0, xNear, shared, zone(xNear), sharedWidth);
  if (faceZ) face(2, zNear, shared, zone(zNear), sharedWidth);
}

// Rays mostly come in order, so the interval last found or a neighbour usually holds the next
size_t FanQuery::Impl::Locate(btScalar angle) {
  const size_t lastInterval = cuts.size() - 2;
  size_t i = std::min(cursor, lastInterval);
  if (angle < cuts[i] || (i < lastInterval && angle >= cuts[i + 1])) {
    if (i > 0 && angle < cuts[i] && angle >= cuts[i - 1]) {
      --i;
    } else if (i < lastInterval && angle >= cuts[i + 1] &&
               (i + 1 == lastInterval || angle < cuts[i + 2])) {
      ++i;
    } else {
      const auto above = std::upper_bound(cuts.begin(), cuts.end(), angle) - cuts.begin();
      i = std::min(static_cast<size_t>(std::max<ptrdiff_t>(above - 1, 0)), lastInterval);
    }
  }
  cursor = i;
  return i;
}

// RayShapeLocal's box test for a ray known to enter through the piece's face: the entering
// slab's division alone, as the full test makes it
FanQuery::Impl::Found FanQuery::Impl::FaceHit(const Piece& piece, const btVector3& unit,
                                              btScalar rayReach) const {
  const btScalar d = FaceDirection(piece, unit);
  const btScalar distance = (d > 0 ? piece.rising : piece.falling) / d;
  if (distance > rayReach) return {};
  Found found;
  found.target = &targets[piece.target];
  found.distance = distance;
  found.face = &piece;
  found.faceSign = d > 0 ? -1 : 1;
  return found;
}

FanQuery::Impl::Found FanQuery::Impl::Nearest(const btVector3& unit, size_t interval,
                                              btScalar rayReach) {
  if (soleFace[interval] != kNoPiece) return FaceHit(pieces[soleFace[interval]], unit, rayReach);
  const uint32_t begin = itemStart[interval], end = itemStart[interval + 1];
  if (begin == end) return {};
  // The nearest face by estimate; it is the answer when everything else lies clearly behind it
  const Piece* winner = nullptr;
  btScalar estimate = std::numeric_limits<btScalar>::infinity();
  for (uint32_t i = begin; i < end; ++i) {
    const Piece& piece = pieces[items[i]];
    if (piece.axis < 0) continue;
    const btScalar t = piece.lower / -(piece.normalX * unit.x() + piece.normalZ * unit.z());
    if (t < estimate) {
      estimate = t;
      winner = &piece;
    }
  }
  bool alone = winner != nullptr;
  if (alone) {
    const btScalar clear = estimate + Slack(estimate);
    for (uint32_t i = begin; i < end && alone; ++i) {
      const Piece& piece = pieces[items[i]];
      if (&piece == winner) continue;
      // Listed by lower bound: the rest lie further still
      if (piece.lower - Slack(piece.lower) > clear) break;
      if (piece.axis < 0) {
        alone = false;
      } else {
        const btScalar t = piece.lower / -(piece.normalX * unit.x() + piece.normalZ * unit.z());
        alone = t - Slack(t) > clear;
      }
    }
  }
  if (alone) return FaceHit(*winner, unit, rayReach);

  Found best;
  btScalar bestDistance = rayReach;
  for (uint32_t i = begin; i < end; ++i) {
    const Piece& piece = pieces[items[i]];
    // Lowest bound first: nothing further on can come closer than the hit in hand. An equal
    // distance still counts, the earlier collider wins it.
    if (piece.lower > bestDistance) break;
    const Target& target = targets[piece.target];
    if (!BroadphaseMeets(target, unit, rayReach)) continue;
    const auto hit = RayShapeLocal(target.entry->geometry, target.basis, target.localOrigin,
                                   target.inverseBasis * unit, rayReach);
    if (!hit) continue;
    if (!best.target || hit->distance < bestDistance ||
        (hit->distance == bestDistance && target.entry->id < best.target->entry->id)) {
      best = {&target, hit->distance, nullptr, 0, hit->normal};
      bestDistance = hit->distance;
    }
  }
  return best;
}

// The broadphase's own test of its box, as its ray query makes it
bool FanQuery::Impl::BroadphaseMeets(const Target& target, const btVector3& unit,
                                     btScalar rayReach) const {
  btVector3 inverse;
  unsigned int signs[3];
  for (int i = 0; i < 3; ++i) {
    inverse[i] = unit[i] == 0 ? BT_LARGE_FLOAT : 1 / unit[i];
    signs[i] = inverse[i] < 0;
  }
  btScalar entry = 1;
  return btRayAabb2(aim.from, inverse, signs, target.culling.data(), entry, 0, rayReach);
}

bool FanQuery::Impl::Direct(glm::vec3 direction, btScalar reach, btScalar angle) const {
  return direction.y == 0.0f && reach <= aim.reach && angle >= 0 && angle <= kTurn &&
         InWindow(angle);
}

FanQuery::FanQuery(PhysicsWorld& physics, glm::vec3 origin, float maxDistance, uint32_t layerMask,
                   bool hitTriggers, FanWindow window)
    : impl_(std::make_unique<Impl>(physics.scene())) {
  Prepare(origin, maxDistance, layerMask, hitTriggers, window);
}

FanQuery::~FanQuery() = default;

bool FanQuery::Prepare(glm::vec3 origin, float maxDistance, uint32_t layerMask, bool hitTriggers,
                       FanWindow window) {
  Impl& impl = *impl_;
  impl.origin = origin;
  Impl::Aim& aim = impl.aim;
  aim.from = ToBullet(origin);
  aim.reach = maxDistance >= 0.0f ? std::min(maxDistance, kMaxRayLength) : 0.0f;
  aim.layerMask = layerMask;
  aim.hitTriggers = hitTriggers;
  if (!(window.span < 359.0f) || !std::isfinite(window.firstYaw)) {
    aim.first = 0;
    aim.last = kTurn;
  } else {
    // Yaw turns from +z towards +x, the pseudo-angle the other way round
    auto angleOf = [](float yaw) {
      const double radians = static_cast<double>(yaw) * kDegToRad;
      return PseudoAngle(static_cast<btScalar>(std::sin(radians)),
                         static_cast<btScalar>(std::cos(radians)));
    };
    aim.first = angleOf(window.firstYaw + std::max(window.span, 0.0f)) - kWindowPad;
    aim.last = angleOf(window.firstYaw) + kWindowPad;
    if (aim.first < 0) aim.first += kTurn;
    if (aim.last < aim.first) aim.last += kTurn;
  }
  return impl.Gather();
}

std::optional<RaycastHit> FanQuery::Raycast(glm::vec3 direction, float maxDistance) {
  Impl& impl = *impl_;
  const float length = glm::length(direction);
  if (!(length > 0.0f) || !(maxDistance >= 0.0f)) return std::nullopt;
  const btScalar reach = std::min(maxDistance, kMaxRayLength);
  const btVector3 unit = ToBullet(direction / length);
  // Taken before normalising, which it does not depend on, so the two overlap
  const btScalar angle = PseudoAngle(direction.x, direction.z);
  if (!impl.Direct(direction, reach, angle)) {
    return impl.scene.Raycast(impl.origin, direction, maxDistance, impl.aim.layerMask,
                              impl.aim.hitTriggers);
  }
  if (impl.generation != impl.scene.generation()) impl.Gather();
  const Impl::Found found = impl.Nearest(unit, impl.Locate(angle), reach);
  if (!found.target) return std::nullopt;
  btVector3 normal = found.normal;
  if (found.face) {
    btVector3 local(0, 0, 0);
    local[found.face->axis] = found.faceSign;
    normal = found.target->basis * local;
  }
  return RaycastHit{found.target->entry->component, ToGlm(impl.aim.from + unit * found.distance),
                    ToGlm(normal), found.distance};
}

void FanQuery::Raycast(std::span<const glm::vec3> directions, float maxDistance,
                       std::span<FanHit> hits) {
  Impl& impl = *impl_;
  const btScalar reach = std::min(maxDistance, kMaxRayLength);
  const size_t count = std::min(directions.size(), hits.size());
  if (impl.generation != impl.scene.generation()) impl.Gather();
  // A block at a time: the normalising, the pseudo-angles and which rays Direct would take, in
  // loops without branches that the compiler turns into vector code; then the runs of rays in
  // one interval, each answered together, a face's in vector code too; each the same sums as
  // Raycast's
  constexpr size_t kBlock = 64;
  std::array<float, kBlock> xs, ys, zs, lengths, angles, distances;
  std::array<bool, kBlock> direct;
  const btVector3& from = impl.aim.from;
  const bool reachable = maxDistance >= 0.0f && reach <= impl.aim.reach;
  const btScalar first = impl.aim.first, last = impl.aim.last;
  for (size_t base = 0; base < count; base += kBlock) {
    const size_t n = std::min(kBlock, count - base);
    const glm::vec3* block = directions.data() + base;
    FanHit* out = hits.data() + base;
    for (size_t i = 0; i < n; ++i) {
      xs[i] = block[i].x;
      ys[i] = block[i].y;
      zs[i] = block[i].z;
    }
    for (size_t i = 0; i < n; ++i) {
      const float x = xs[i], y = ys[i], z = zs[i];
      const float length = std::sqrt(x * x + y * y + z * z);
      lengths[i] = length;
      // PseudoAngle again: in every quadrant its denominator is |x| + |z| and its quotient's
      // sign that of the quarter turns added
      const bool up = z >= 0, right = x >= 0;
      const float numerator = up == right ? std::abs(z) : std::abs(x);
      const int quarters = (up ? 0 : 2) + (up == right ? 0 : 1);
      const float angle = static_cast<float>(quarters) + numerator / (std::abs(x) + std::abs(z));
      angles[i] = angle;
      // Direct and InWindow, and a length to normalise by
      const bool inWindow = ((angle >= first) & (angle <= last)) |
                            ((angle + kTurn >= first) & (angle + kTurn <= last));
      direct[i] =
          reachable & (length > 0.0f) & (y == 0.0f) & (angle >= 0) & (angle <= kTurn) & inWindow;
      xs[i] = x / length;
      ys[i] = y / length;
      zs[i] = z / length;
    }
    for (size_t i = 0; i < n;) {
      if (!direct[i]) {
        if (!(lengths[i] > 0.0f) || !(maxDistance >= 0.0f)) {
          out[i] = {};
        } else {
          const auto general = impl.scene.Raycast(impl.origin, block[i], maxDistance,
                                                  impl.aim.layerMask, impl.aim.hitTriggers);
          out[i] = general ? FanHit{true, general->distance, general->point} : FanHit{};
          // Its synchronisation may have moved colliders: the rays after it see them moved
          if (impl.generation != impl.scene.generation()) impl.Gather();
        }
        ++i;
        continue;
      }
      // The rays after this one that lie in its interval, as a sweep's neighbours mostly do
      const size_t interval = impl.Locate(angles[i]);
      const btScalar low = impl.cuts[interval];
      const btScalar high = interval + 2 < impl.cuts.size() ? impl.cuts[interval + 1] : kNowhere;
      size_t end = i + 1;
      while (end < n && direct[end] && angles[end] >= low && angles[end] < high) ++end;
      if (const uint32_t face = impl.soleFace[interval]; face != kNoPiece) {
        // FaceHit for each
        const Impl::Piece& piece = impl.pieces[face];
        const btScalar rowX = piece.rowX, rowY = piece.rowY, rowZ = piece.rowZ;
        const btScalar rising = piece.rising, falling = piece.falling;
        for (size_t j = i; j < end; ++j) {
          const btScalar d = rowX * xs[j] + rowY * ys[j] + rowZ * zs[j];
          distances[j] = (d > 0 ? rising : falling) / d;
        }
        for (size_t j = i; j < end; ++j) {
          const btScalar distance = distances[j];
          out[j] = distance > reach
                       ? FanHit{}
                       : FanHit{true,
                                distance,
                                {from.x() + xs[j] * distance, from.y() + ys[j] * distance,
                                 from.z() + zs[j] * distance}};
        }
      } else if (impl.itemStart[interval] == impl.itemStart[interval + 1]) {
        // Nothing in reach this way
        std::fill(out + i, out + end, FanHit{});
      } else {
        for (size_t j = i; j < end; ++j) {
          const btVector3 unit(xs[j], ys[j], zs[j]);
          const Impl::Found found = impl.Nearest(unit, interval, reach);
          out[j] = found.target ? FanHit{true, found.distance, ToGlm(from + unit * found.distance)}
                                : FanHit{};
        }
      }
      i = end;
    }
  }
}

}  // namespace engine
