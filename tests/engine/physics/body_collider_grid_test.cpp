// Tests for the grid of colliders riding bodies: every query finds exactly the items whose
// bounds meet its box, as a look at every item does, each once, whether the items crowd
// together, line up on cell borders, lie far out or cover the whole plane, and after rebuilds.
#include "engine/physics/body_collider_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace engine {
namespace {

using Item = BodyColliderGrid::Item;

ShapeBounds Bounds(btVector3 min, btVector3 max) {
  return {min, max};
}

// A footprint from (x0, z0) to (x1, z1), one unit high
ShapeBounds Flat(btScalar x0, btScalar z0, btScalar x1, btScalar z1) {
  return Bounds({x0, 0, z0}, {x1, 1, z1});
}

std::vector<Item> Items(const std::vector<ShapeBounds>& bounds) {
  std::vector<Item> items;
  for (const ShapeBounds& b : bounds) {
    items.push_back({nullptr, nullptr, btTransform::getIdentity(), b, {}, 0, false});
  }
  return items;
}

// NaN bounds meet nothing
bool Meet(const ShapeBounds& a, const ShapeBounds& b) {
  for (int i = 0; i < 3; ++i) {
    if (!(a.min[i] <= b.max[i] && a.max[i] >= b.min[i])) return false;
  }
  return true;
}

// The indices a query visits, in order of index; a second visit of one is a failure
std::vector<uint32_t> Found(BodyColliderGrid& grid, const ShapeBounds& box) {
  std::vector<uint32_t> found;
  grid.Query(box, [&](uint32_t index, const Item& item) {
    EXPECT_EQ(&item, &grid.items()[index]);
    found.push_back(index);
  });
  std::sort(found.begin(), found.end());
  EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end()) << "visited twice";
  return found;
}

std::vector<uint32_t> Expected(const std::vector<ShapeBounds>& bounds, const ShapeBounds& box) {
  std::vector<uint32_t> expected;
  for (uint32_t i = 0; i < bounds.size(); ++i) {
    if (Meet(bounds[i], box)) expected.push_back(i);
  }
  return expected;
}

TEST(BodyColliderGrid, QueriesFindWhatALookAtEveryItemFinds) {
  constexpr btScalar kHuge = 1e30f;
  constexpr btScalar kNaN = std::numeric_limits<btScalar>::quiet_NaN();
  // Unit footprints make unit cells, so that these lie exactly on cell borders
  std::vector<ShapeBounds> unit;
  for (int x = -3; x < 3; ++x) {
    for (int z = -3; z < 3; ++z) unit.push_back(Flat(x, z, x + 1, z + 1));
  }
  std::vector<ShapeBounds> far = unit;
  far.push_back(Flat(1e7f, 1e7f, 1e7f + 1, 1e7f + 1));
  far.push_back(Flat(-4e9f, 3e9f, -4e9f + 1, 3e9f + 1));
  far.push_back(Flat(-kHuge, -kHuge, kHuge, kHuge));
  far.push_back(Flat(kNaN, 0, kNaN, 1));
  struct Case {
    const char* name;
    std::vector<ShapeBounds> items;
    std::vector<ShapeBounds> queries;
  };
  const Case cases[] = {
      {"nothing in the grid", {}, {Flat(-1, -1, 1, 1)}},
      {"a single item",
       {Flat(2, 2, 3, 3)},
       {Flat(0, 0, 1, 1), Flat(0, 0, 2, 2), Flat(2.5f, 0, 9, 9)}},
      {"items and queries on cell borders",
       unit,
       {Flat(0, 0, 0, 0), Flat(1, 1, 1, 1), Flat(-3, -3, -3, -3), Flat(3, 3, 3, 3),
        Flat(0.5f, 0.5f, 0.5f, 0.5f), Flat(-1, 0, 1, 0), Flat(2, -3, 2, 3), Flat(3, 3, 4, 4),
        Flat(3.001f, 0, 4, 1), Bounds({0, 1, 0}, {1, 2, 1}), Bounds({0, 1.001f, 0}, {1, 2, 1})}},
      {"items far out, covering everything and of no size at all",
       far,
       {Flat(0, 0, 1, 1), Flat(1e7f, 1e7f, 1e7f, 1e7f), Flat(1e7f - 2, 1e7f - 2, 1e7f - 1, 1e7f),
        Flat(-4e9f, 3e9f, -4e9f, 3e9f), Flat(-1e9f, -1e9f, 1e9f, 1e9f), Flat(5e37f, 0, 6e37f, 1),
        Flat(kNaN, kNaN, kNaN, kNaN)}},
      {"a query along a long ray", unit, {Bounds({-1e6f, 0.5f, 0.5f}, {1e6f, 0.5f, 0.5f})}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BodyColliderGrid grid;
    std::vector<Item> items = Items(c.items);
    grid.Build(items);
    ASSERT_EQ(grid.items().size(), c.items.size());
    for (size_t q = 0; q < c.queries.size(); ++q) {
      SCOPED_TRACE("query " + std::to_string(q));
      EXPECT_EQ(Found(grid, c.queries[q]), Expected(c.items, c.queries[q]));
    }
  }
}

TEST(BodyColliderGrid, RandomCrowdsAnswerAsALookAtEveryItem) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  BodyColliderGrid grid;
  std::vector<Item> storage;
  // A packed crowd, a loose one spread over a level, and a crowd with a few large zones and
  // stragglers far away; each grid is built over the last one's
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const float spread = round == 0 ? 12.0f : 80.0f;
    std::vector<ShapeBounds> bounds;
    for (int i = 0; i < 400; ++i) {
      const btScalar x = (unit(random) - 0.5f) * spread, z = (unit(random) - 0.5f) * spread;
      const btScalar y = unit(random) * 2;
      btScalar half = 0.3f + unit(random) * 0.2f;
      if (round == 2 && i % 50 == 0) half = 3 + unit(random) * 20;
      btScalar shift = 0;
      if (round == 2 && i % 97 == 0) shift = 1e5f * (i % 2 ? 1 : -1);
      bounds.push_back(
          Bounds({x - half + shift, y - half, z - half}, {x + half + shift, y + half, z + half}));
    }
    storage = Items(bounds);
    grid.Build(storage);
    for (int q = 0; q < 300; ++q) {
      const btScalar x = (unit(random) - 0.5f) * spread, z = (unit(random) - 0.5f) * spread;
      const btScalar half = q % 10 == 0 ? unit(random) * 10 : unit(random);
      const ShapeBounds box =
          Bounds({x - half, 0, z - half}, {x + half, 2 * unit(random), z + half});
      SCOPED_TRACE("query " + std::to_string(q));
      const auto expected = Expected(bounds, box);
      EXPECT_EQ(Found(grid, box), expected);
    }
  }
}

}  // namespace
}  // namespace engine
