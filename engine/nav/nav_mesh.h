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
