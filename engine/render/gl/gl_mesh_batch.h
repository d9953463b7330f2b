// The mesh draws of one pass, gathered so that every run of draws sharing a mesh, a texture and
// a winding becomes one instanced draw. A renderer's material slots stay in order (a later slot
// layers over an earlier one); groups go nearest first and so does each group's instances, so
// that the depth test spares the pixels behind them their shading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_mesh_instance.h"

namespace engine {

struct GpuMesh;

class GlMeshBatch {
 public:
  struct Draw {
    const GpuMesh* mesh = nullptr;
    unsigned texture = 0;
    // Mirrored objects wind their triangles the other way round
    bool mirrored = false;
    int slot = 0;
    // Distances along the view of the nearest and farthest points of the drawn box
    float nearDepth = 0.0f;
    float farDepth = 0.0f;
    MeshInstance instance;
  };
  struct Group {
    const GpuMesh* mesh = nullptr;
    unsigned texture = 0;
    bool mirrored = false;
    // The group's records in the instance array
    size_t first = 0;
    int count = 0;
  };

  void Clear();
  void Add(const Draw& draw) { draws_.push_back(draw); }
  bool empty() const { return draws_.empty(); }
  // Forms the groups and appends their instances to `instances`, group by group
  void Build(std::vector<MeshInstance>& instances);
  const std::vector<Group>& groups() const { return groups_; }

 private:
  struct Run {
    size_t begin = 0;
    size_t end = 0;
    int slot = 0;
    float farDepth = 0.0f;
  };

  std::vector<Draw> draws_;
  std::vector<uint32_t> order_;
  std::vector<Run> runs_;
  std::vector<Group> groups_;
};

}  // namespace engine
