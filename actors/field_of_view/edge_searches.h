// A view cone's edge searches side by side, a column for each quantity, so that a bisection step
// runs through all of them in vector code: for each, the later ray of the sweep's pair it lies
// between, the bisection's bounds so far and the points found on either side.
#pragma once

#include <cstdint>
#include <vector>

#include "actors/field_of_view/edge_info.h"

struct EdgeSearches {
  // Between the sweep's rays ray - 1 and ray
  std::vector<uint32_t> ray;
  // The bounds' world yaws in degrees and their directions
  std::vector<float> lowAngle, highAngle;
  std::vector<float> lowX, lowY, lowZ, highX, highY, highZ;
  std::vector<EdgeInfo> edge;

  size_t size() const { return ray.size(); }
  // Columns as long as `ray`
  void Fit() {
    const size_t n = ray.size();
    for (auto* column : {&lowAngle, &highAngle, &lowX, &lowY, &lowZ, &highX, &highY, &highZ}) {
      column->resize(n);
    }
    edge.resize(n);
  }
};
