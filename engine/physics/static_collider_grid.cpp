/*
 * Sorts static colliders into x-z cells stored as one flat index array with a start offset per
 * cell. Build() sizes the grid from the joint bounds, counts the entries of each cell, then fills
 * them in a second pass; oversized items go to large_ instead. Query() relies on the same Column()
 * and Row() mapping and on a fresh stamp to skip repeats.
 */
#include "engine/physics/static_collider_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr int kMaxCellsPerAxis = 256;
// A collider covering more cells than this sits in the list every query checks
constexpr int kLargeCells = 64;
// Keeps the cell size above zero when all footprints collapse to a point, since Column() and Row()
// divide by it.
constexpr btScalar kMinimumCell = 0.25f;

}  // namespace

void StaticColliderGrid::Build(std::vector<Item> items) {
  items_ = std::move(items);
  large_.clear();
  cellStart_.clear();
  cellItems_.clear();
  // Zero means not visited yet; the first query gets stamp 1.
  stamps_.assign(items_.size(), 0);
  stamp_ = 0;
  // An empty grid keeps zero columns, which makes Query() return before it touches cellStart_.
  columns_ = rows_ = 0;
  if (items_.empty()) return;

  btScalar maxX = items_.front().bounds.max.x(), maxZ = items_.front().bounds.max.z();
  minX_ = items_.front().bounds.min.x();
  minZ_ = items_.front().bounds.min.z();
  for (const Item& item : items_) {
    minX_ = std::min(minX_, item.bounds.min.x());
    minZ_ = std::min(minZ_, item.bounds.min.z());
    maxX = std::max(maxX, item.bounds.max.x());
    maxZ = std::max(maxZ, item.bounds.max.z());
  }
  // For example, 100 items over 50 by 50 units give cells of sqrt(2500 / 100) = 5 and a 10 by 10
  // grid.
  const btScalar width = maxX - minX_, depth = maxZ - minZ_;
  // About one collider per cell when they spread evenly
  cellSize_ = std::max({std::sqrt(width * depth / static_cast<btScalar>(items_.size())),
                        std::max(width, depth) / kMaxCellsPerAxis, kMinimumCell});
  // Clamped before the cast: an endless or NaN extent has no int value
  auto cellsAlong = [this](btScalar extent) {
    const btScalar cells = std::ceil(extent / cellSize_);
    return cells >= 1 ? static_cast<int>(std::min<btScalar>(cells, kMaxCellsPerAxis)) : 1;
  };
  columns_ = cellsAlong(width);
  rows_ = cellsAlong(depth);

  const size_t cells = static_cast<size_t>(columns_) * rows_;
  cellStart_.assign(cells + 1, 0);
  std::vector<bool> isLarge(items_.size(), false);
  auto forEachCell = [&](const Item& item, auto&& action) {
    for (int row = Row(item.bounds.min.z()); row <= Row(item.bounds.max.z()); ++row) {
      for (int column = Column(item.bounds.min.x()); column <= Column(item.bounds.max.x());
           ++column) {
        action(static_cast<size_t>(row) * columns_ + column);
      }
    }
  };
  for (uint32_t index = 0; index < items_.size(); ++index) {
    const Item& item = items_[index];
    const int covered = (Column(item.bounds.max.x()) - Column(item.bounds.min.x()) + 1) *
                        (Row(item.bounds.max.z()) - Row(item.bounds.min.z()) + 1);
    if (covered > kLargeCells) {
      isLarge[index] = true;
      large_.push_back(index);
      continue;
    }
    // Counts go one slot to the right so that the running sum turns them into starts: counts 2, 0,
    // 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    forEachCell(item, [&](size_t cell) { ++cellStart_[cell + 1]; });
  }
  for (size_t cell = 0; cell < cells; ++cell) cellStart_[cell + 1] += cellStart_[cell];
  cellItems_.resize(cellStart_[cells]);
  // A write position per cell, copied so that cellStart_ stays intact while the cells fill.
  std::vector<uint32_t> fill(cellStart_.begin(), cellStart_.end() - 1);
  for (uint32_t index = 0; index < items_.size(); ++index) {
    if (isLarge[index]) continue;
    forEachCell(items_[index], [&](size_t cell) { cellItems_[fill[cell]++] = index; });
  }
}

int StaticColliderGrid::Column(btScalar x) const {
  const btScalar cell = std::floor((x - minX_) / cellSize_);
  // Written so that a NaN lands in the first cell
  if (!(cell > 0)) return 0;
  // Positions past the edge share the last cell. The item at the far border needs this, as its
  // quotient can equal columns_.
  return cell < columns_ ? static_cast<int>(cell) : columns_ - 1;
}

int StaticColliderGrid::Row(btScalar z) const {
  const btScalar cell = std::floor((z - minZ_) / cellSize_);
  // Written so that a NaN lands in the first cell
  if (!(cell > 0)) return 0;
  return cell < rows_ ? static_cast<int>(cell) : rows_ - 1;
}

uint32_t StaticColliderGrid::NextStamp() {
  // After wrapping round, old stamps could match new ones and hide items, so all are cleared and
  // counting restarts at 1.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  return stamp_;
}

}  // namespace engine
