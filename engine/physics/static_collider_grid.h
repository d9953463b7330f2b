// The static colliders' footprints on the x-z plane in a uniform grid, so that a query near a
// point visits only the colliders near it. Rebuilt whole when the static colliders change. For
// the physics files only.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <vector>

#include "engine/physics/physics_shape.h"

namespace engine {

struct ColliderEntry;

class StaticColliderGrid {
 public:
  struct Item {
    ColliderEntry* entry;
    ShapeBounds bounds;
  };

  void Build(std::vector<Item> items);

  // Calls `visit` once with each item whose footprint meets the rectangle
  template <class Visit>
  void Query(btScalar minX, btScalar maxX, btScalar minZ, btScalar maxZ, Visit&& visit);

 private:
  static bool Meets(const ShapeBounds& bounds, btScalar minX, btScalar maxX, btScalar minZ,
                    btScalar maxZ) {
    return bounds.min.x() <= maxX && bounds.max.x() >= minX && bounds.min.z() <= maxZ &&
           bounds.max.z() >= minZ;
  }
  int Column(btScalar x) const;
  int Row(btScalar z) const;
  uint32_t NextStamp();

  std::vector<Item> items_;
  // Items covering too many cells to list in each, checked by every query
  std::vector<uint32_t> large_;
  // Cell c holds cellItems_[cellStart_[c] .. cellStart_[c + 1])
  std::vector<uint32_t> cellStart_;
  std::vector<uint32_t> cellItems_;
  btScalar minX_ = 0;
  btScalar minZ_ = 0;
  btScalar cellSize_ = 1;
  int columns_ = 0;
  int rows_ = 0;
  // An item spanning several cells is visited once per query
  std::vector<uint32_t> stamps_;
  uint32_t stamp_ = 0;
};

template <class Visit>
void StaticColliderGrid::Query(btScalar minX, btScalar maxX, btScalar minZ, btScalar maxZ,
                               Visit&& visit) {
  for (uint32_t index : large_) {
    if (Meets(items_[index].bounds, minX, maxX, minZ, maxZ)) visit(items_[index]);
  }
  if (columns_ == 0) return;
  const uint32_t stamp = NextStamp();
  const int column0 = Column(minX), column1 = Column(maxX);
  const int row0 = Row(minZ), row1 = Row(maxZ);
  for (int row = row0; row <= row1; ++row) {
    for (int column = column0; column <= column1; ++column) {
      const size_t cell = static_cast<size_t>(row) * columns_ + column;
      for (uint32_t i = cellStart_[cell]; i < cellStart_[cell + 1]; ++i) {
        const uint32_t index = cellItems_[i];
        if (stamps_[index] == stamp) continue;
        stamps_[index] = stamp;
        if (Meets(items_[index].bounds, minX, maxX, minZ, maxZ)) visit(items_[index]);
      }
    }
  }
}

}  // namespace engine
