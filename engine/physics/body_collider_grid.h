// The colliders riding bodies, in the cells of a uniform grid on the x-z plane that their bounds
// cover, so that a box finds the colliders near it without visiting the others. A crowd moves at
// every step, so the grid is built anew from the colliders' current poses rather than kept up
// to date. Cells are hashed into buckets: the grid has no bounds for a body to leave. For the
// physics files only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/physics_shape.h"

namespace engine {

struct BodyEntry;
struct ColliderEntry;

class BodyColliderGrid {
 public:
  // A collider with what its contacts are decided by, copied so that a pass over its
  // neighbours reads no collider
  struct Item {
    ColliderEntry* entry;
    const BodyEntry* body;
    btTransform pose;
    ShapeBounds bounds;
    ShapeGeometry geometry;
    int layer;
    bool trigger;
  };

  // Takes the items, in their order, and hands back the previous ones' storage for reuse
  void Build(std::vector<Item>& items);
  const std::vector<Item>& items() const { return items_; }

  // Calls `visit(index, item)` once with each item whose bounds meet the box; touching counts
  template <class Visit>
  void Query(const ShapeBounds& box, Visit&& visit);

 private:
  // Cells an item's bounds cover, inclusive
  struct Span {
    int32_t x0, x1, z0, z1;
    int64_t cells() const { return (int64_t{x1} - x0 + 1) * (int64_t{z1} - z0 + 1); }
  };

  int32_t Cell(btScalar coordinate) const;
  Span SpanOf(const ShapeBounds& bounds) const;
  uint32_t Bucket(int32_t x, int32_t z) const;
  uint32_t NextStamp();

  std::vector<Item> items_;
  btScalar cellSize_ = 1;
  // Items covering too many cells to list in each, checked by every query
  std::vector<uint32_t> large_;
  // Bucket b holds bucketItems_[bucketStart_[b] .. bucketStart_[b + 1]); cells sharing a bucket
  // only cost their neighbours a bounds test
  std::vector<uint32_t> bucketStart_;
  std::vector<uint32_t> bucketItems_;
  uint32_t bucketMask_ = 0;
  // Kept from build to build
  std::vector<Span> spans_;
  std::vector<btScalar> sizes_;
  std::vector<uint32_t> fill_;
  // An item spanning several cells is visited once per query
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
};

template <class Visit>
void BodyColliderGrid::Query(const ShapeBounds& box, Visit&& visit) {
  const Span span = SpanOf(box);
  // A box over more cells than there are items, a long ray's for one, looks at every item
  if (span.cells() > static_cast<int64_t>(items_.size())) {
    for (uint32_t index = 0; index < items_.size(); ++index) {
      if (BoundsMeet(items_[index].bounds, box)) visit(index, items_[index]);
    }
    return;
  }
  for (uint32_t index : large_) {
    if (BoundsMeet(items_[index].bounds, box)) visit(index, items_[index]);
  }
  if (bucketStart_.empty()) return;
  const uint32_t stamp = NextStamp();
  for (int32_t z = span.z0; z <= span.z1; ++z) {
    for (int32_t x = span.x0; x <= span.x1; ++x) {
      const uint32_t bucket = Bucket(x, z);
      for (uint32_t i = bucketStart_[bucket]; i < bucketStart_[bucket + 1]; ++i) {
        const uint32_t index = bucketItems_[i];
        if (stamps_[index] == stamp) continue;
        stamps_[index] = stamp;
        if (BoundsMeet(items_[index].bounds, box)) visit(index, items_[index]);
      }
    }
  }
}

}  // namespace engine
