/*
 * Sorts the added draws so that equal state lies together, cuts the sorted order into runs, then
 * orders the runs and emits each as a group. The sorting moves indices, not the draws themselves.
 * Build leaves the draws in place, so Clear has to come before the next pass's Add calls.
 */
#include "engine/render/gl/gl_mesh_batch.h"

#include <algorithm>
#include <tuple>

namespace engine {
namespace {

auto StateKey(const GlMeshBatch::Draw& draw) {
  return std::make_tuple(draw.slot, draw.mesh, draw.texture, draw.mirrored);
}

}  // namespace

void GlMeshBatch::Clear() {
  draws_.clear();
  groups_.clear();
}

void GlMeshBatch::Build(std::vector<MeshInstance>& instances) {
  groups_.clear();
  order_.resize(draws_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<uint32_t>(i);
  std::sort(order_.begin(), order_.end(), [this](uint32_t a, uint32_t b) {
    const Draw& first = draws_[a];
    const Draw& second = draws_[b];
    if (StateKey(first) != StateKey(second)) return StateKey(first) < StateKey(second);
    if (first.nearDepth != second.nearDepth) return first.nearDepth < second.nearDepth;
    // The index settles ties, so equal draws keep the order in which they were added.
    return a < b;
  });
  runs_.clear();
  for (size_t i = 0; i < order_.size(); ++i) {
    const Draw& draw = draws_[order_[i]];
    if (runs_.empty() || StateKey(draws_[order_[runs_.back().begin]]) != StateKey(draw)) {
      runs_.push_back({i, i, draw.slot, draw.farDepth});
    }
    runs_.back().end = i + 1;
    runs_.back().farDepth = std::max(runs_.back().farDepth, draw.farDepth);
  }
  // std::stable_sort would take a buffer from the heap; the runs' starts tell ties apart
  std::sort(runs_.begin(), runs_.end(), [](const Run& a, const Run& b) {
    // Within a slot the run with the smallest far depth goes first: draws with far depths 5 and 40
    // make a run of 40, which follows a run of 10.
    return std::tie(a.slot, a.farDepth, a.begin) < std::tie(b.slot, b.farDepth, b.begin);
  });
  for (const Run& run : runs_) {
    const Draw& head = draws_[order_[run.begin]];
    // The group starts at the array's current size, so its range stays right when `instances`
    // already holds other records.
    groups_.push_back({head.mesh, head.texture, head.mirrored, instances.size(),
                       static_cast<int>(run.end - run.begin)});
    for (size_t i = run.begin; i < run.end; ++i) instances.push_back(draws_[order_[i]].instance);
  }
}

}  // namespace engine
