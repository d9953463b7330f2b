// A navigation mesh built with Recast from world-space triangles, and path queries on it with
// Detour. The rest of the engine sees only this interface; Recast and Detour stay in the .cpp.
#pragma once

#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct NavMeshSettings {
  float agentRadius = 0.5f;
  float agentHeight = 2.0f;
  // Steps up to this high are walked over
  float maxClimb = 0.3f;
  // Degrees
  float maxSlope = 45.0f;
  // Voxel size across and up: smaller follows walls more closely and builds more slowly
  float cellSize = 0.2f;
  float cellHeight = 0.1f;
};

// The values a nav mesh is built with. Past them Recast's voxel counts overflow what it stores
// them in (a height or climb of more cells than a span holds, a radius wider than its distance
// field) or a build takes seconds; docs/content.md lists them.
struct NavSettingRange {
  const char* name;
  float NavMeshSettings::*field;
  float low;
  float high;
};
inline constexpr NavSettingRange kNavSettingRanges[] = {
    {"agentRadius", &NavMeshSettings::agentRadius, 0.0f, 5.0f},
    {"agentHeight", &NavMeshSettings::agentHeight, 0.1f, 5.0f},
    {"maxClimb", &NavMeshSettings::maxClimb, 0.0f, 5.0f},
    {"maxSlope", &NavMeshSettings::maxSlope, 0.0f, 89.0f},
    {"cellSize", &NavMeshSettings::cellSize, 0.05f, 5.0f},
    {"cellHeight", &NavMeshSettings::cellHeight, 0.02f, 5.0f},
};
// The voxel grid under a mesh: cells of cellSize across x or z and in all, so that a build stays
// near a fifth of a second (a 60 × 60 room of 300 walls takes that at the limit), and cells of
// cellHeight from the lowest collider to the highest, as many as Recast's spans count
inline constexpr int kMaxNavCellsAcross = 4096;
inline constexpr long long kMaxNavCells = 1024LL * 1024LL;
inline constexpr int kMaxNavCellsUp = 8191;

// Ground triangles are walked on; obstacle triangles take room but are never walked on
struct NavGeometry {
  std::vector<glm::vec3> vertices;
  // Three vertex indices per triangle
  std::vector<int> triangles;
  // One per triangle
  std::vector<bool> ground;

  void AddTriangle(int a, int b, int c, bool isGround);
};

enum class NavPathStatus {
  // No path: off the mesh, or no mesh
  None,
  // Ends at the reachable point nearest the destination
  Partial,
  Complete,
};

struct NavPath {
  NavPathStatus status = NavPathStatus::None;
  // From the start, put on the mesh, to the end, at the corners where the path turns
  std::vector<glm::vec3> corners;
};

class NavMesh {
 public:
  // Null, with `error` saying why, when the geometry gives nothing to walk on
  static std::unique_ptr<NavMesh> Build(const NavGeometry& geometry,
                                        const NavMeshSettings& settings, std::string& error);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  // A destination further than `agentRadius` across from every walkable point is unreachable:
  // the path then ends at the nearest point it can reach
  NavPath FindPath(glm::vec3 from, glm::vec3 to) const;
  // The nearest walkable point within the agent's size of `point`
  std::optional<glm::vec3> NearestPoint(glm::vec3 point) const;
  int polygonCount() const;

 private:
  struct Detour;
  explicit NavMesh(std::unique_ptr<Detour> detour);

  std::unique_ptr<Detour> detour_;
};

}  // namespace engine
