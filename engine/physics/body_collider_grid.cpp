#include "engine/physics/body_collider_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A collider covering more cells than this sits in the list every query checks
constexpr int64_t kMostCellsListed = 64;
constexpr btScalar kSmallestCell = 0.25f;
// Cell coordinates stay well inside int32_t, so that spans and their cell counts never overflow
constexpr btScalar kFarthestCell = 1 << 29;

}  // namespace

void BodyColliderGrid::Build(std::vector<Item>& items) {
  items_.swap(items);
  large_.clear();
  bucketStart_.clear();
  stamps_.assign(items_.size(), 0);
  stamp_ = 0;
  if (items_.empty()) return;

  // Cells the size of a typical collider's footprint: each one covers a few cells, and a query
  // the size of one visits a few colliders per cell even in a packed crowd
  sizes_.clear();
  for (const Item& item : items_) {
    const btScalar size = std::max(item.bounds.max.x() - item.bounds.min.x(),
                                   item.bounds.max.z() - item.bounds.min.z());
    if (std::isfinite(size)) sizes_.push_back(size);
  }
  cellSize_ = kSmallestCell;
  if (!sizes_.empty()) {
    const auto middle = sizes_.begin() + static_cast<std::ptrdiff_t>(sizes_.size() / 2);
    std::nth_element(sizes_.begin(), middle, sizes_.end());
    cellSize_ = std::max(*middle, kSmallestCell);
  }

  spans_.resize(items_.size());
  size_t entries = 0;
  for (uint32_t index = 0; index < items_.size(); ++index) {
    spans_[index] = SpanOf(items_[index].bounds);
    const int64_t cells = spans_[index].cells();
    if (cells > kMostCellsListed) {
      large_.push_back(index);
    } else {
      entries += static_cast<size_t>(cells);
    }
  }
  // A bucket for about every cell entry
  uint32_t buckets = 16;
  while (buckets < entries) buckets *= 2;
  bucketMask_ = buckets - 1;
  bucketStart_.assign(buckets + 1, 0);
  auto forEachCell = [&](uint32_t index, auto&& action) {
    const Span& span = spans_[index];
    for (int32_t z = span.z0; z <= span.z1; ++z) {
      for (int32_t x = span.x0; x <= span.x1; ++x) action(Bucket(x, z));
    }
  };
  auto isLarge = [&](uint32_t index) { return spans_[index].cells() > kMostCellsListed; };
  for (uint32_t index = 0; index < items_.size(); ++index) {
    if (!isLarge(index)) forEachCell(index, [&](uint32_t bucket) { ++bucketStart_[bucket + 1]; });
  }
  for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
    bucketStart_[bucket + 1] += bucketStart_[bucket];
  }
  // Resized, not cleared first, so that its storage grows in steps rather than to each new size
  bucketItems_.resize(entries);
  fill_.assign(bucketStart_.begin(), bucketStart_.end() - 1);
  for (uint32_t index = 0; index < items_.size(); ++index) {
    if (!isLarge(index)) {
      forEachCell(index, [&](uint32_t bucket) { bucketItems_[fill_[bucket]++] = index; });
    }
  }
}

int32_t BodyColliderGrid::Cell(btScalar coordinate) const {
  const btScalar cell = std::floor(coordinate / cellSize_);
  // Written so that a NaN lands on a cell too
  if (!(cell > -kFarthestCell)) return static_cast<int32_t>(-kFarthestCell);
  return static_cast<int32_t>(std::min(cell, kFarthestCell));
}

BodyColliderGrid::Span BodyColliderGrid::SpanOf(const ShapeBounds& bounds) const {
  Span span{Cell(bounds.min.x()), Cell(bounds.max.x()), Cell(bounds.min.z()), Cell(bounds.max.z())};
  // Reversed or NaN bounds cover one cell; they meet nothing anyway
  span.x1 = std::max(span.x0, span.x1);
  span.z1 = std::max(span.z0, span.z1);
  return span;
}

uint32_t BodyColliderGrid::Bucket(int32_t x, int32_t z) const {
  const uint32_t hash = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(z) * 19349663u;
  return hash & bucketMask_;
}

uint32_t BodyColliderGrid::NextStamp() {
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  return stamp_;
}

}  // namespace engine
