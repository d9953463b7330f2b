/*
 * Builds a walkable mesh from triangles with Recast and answers path and nearest-point queries on
 * it with Detour. Build checks the settings, runs Voxelise to get polygons, then packs them into a
 * single block of data that the Detour struct keeps with its query; Recast's working data is
 * dropped when Build returns. Queries first snap their points onto the mesh through Nearest. The
 * query object holds the search state, so even the const methods of one NavMesh must not run on
 * two threads at once.
 */
#include "engine/nav/nav_mesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {
namespace {

// Detour's polygons hold no more than 6 vertices.
constexpr int kMaxVertsPerPoly = 6;
// Also the limit on corners. A longer route is cut off at this many polygons, and FindPath then
// reports it as partial.
constexpr int kMaxPathPolys = 1024;
// A search that runs out of nodes still yields the route to the closest polygon it found.
constexpr int kMaxSearchNodes = 4096;
constexpr unsigned short kWalkFlag = 1;
static_assert(kMaxNavCellsUp == RC_SPAN_MAX_HEIGHT);
// Regions smaller than this many cells are noise, not rooms
constexpr int kMinRegionCells = 4;
// Regions below this size are merged into a neighbour where possible; 400 cells is a patch of 20
// by 20.
constexpr int kMergeRegionCells = 400;

// Recast's objects must go back through its own free functions. The function is a template
// argument, so the deleter holds no state.
template <class T, void (*Free)(T*)>
struct Freer {
  void operator()(T* data) const { Free(data); }
};
using Heightfield = std::unique_ptr<rcHeightfield, Freer<rcHeightfield, rcFreeHeightField>>;
using CompactHeightfield =
    std::unique_ptr<rcCompactHeightfield, Freer<rcCompactHeightfield, rcFreeCompactHeightfield>>;
using ContourSet = std::unique_ptr<rcContourSet, Freer<rcContourSet, rcFreeContourSet>>;
using PolyMesh = std::unique_ptr<rcPolyMesh, Freer<rcPolyMesh, rcFreePolyMesh>>;
using PolyMeshDetail =
    std::unique_ptr<rcPolyMeshDetail, Freer<rcPolyMeshDetail, rcFreePolyMeshDetail>>;

// Returns the message for the first setting out of range, or an empty string when all fit, which
// Build takes as success.
std::string CheckSettings(const NavMeshSettings& settings) {
  for (const NavSettingRange& range : kNavSettingRanges) {
    const float value = settings.*range.field;
    // Negated, so that NaN is refused too
    if (!(value >= range.low && value <= range.high)) {
      return fmt::format("{} must be from {} to {}, got {}", range.name, range.low, range.high,
                         value);
    }
  }
  return {};
}

// Turns world units into cells, rounding against the agent: height and radius up, climb down. With
// cells 0.25 high, a height of 1.8 is 7.2 and becomes 8 cells, while a climb of 0.4 is 1.6 and
// becomes 1.
rcConfig MakeConfig(const NavMeshSettings& s) {
  rcConfig config{};
  config.cs = s.cellSize;
  config.ch = s.cellHeight;
  config.walkableSlopeAngle = s.maxSlope;
  config.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
  config.walkableClimb = static_cast<int>(std::floor(s.maxClimb / s.cellHeight));
  config.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
  config.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
  // Measured in cells: how far a simplified outline may stray from the jagged one.
  config.maxSimplificationError = 1.3f;
  config.minRegionArea = kMinRegionCells;
  config.mergeRegionArea = kMergeRegionCells;
  config.maxVertsPerPoly = kMaxVertsPerPoly;
  // Heights are sampled every six cells, and the detail surface may be off by about one cell
  // height.
  config.detailSampleDist = s.cellSize * 6.0f;
  config.detailSampleMaxError = s.cellHeight;
  return config;
}

// The grid as Recast's rcCalcGridSize rounds it, worked out in doubles first: a grid of no cells
// across or deep makes Recast rasterise into cells that were never allocated, and bounds far
// apart or not finite would overflow the cell counts
bool SizeGrid(rcConfig& config, std::string& error) {
  // Adding 0.5 before cutting off the fraction rounds to the nearest cell count: 10 units in cells
  // of 0.3 is 33.83, so 33 cells.
  const double width = (static_cast<double>(config.bmax[0]) - config.bmin[0]) / config.cs + 0.5;
  const double depth = (static_cast<double>(config.bmax[2]) - config.bmin[2]) / config.cs + 0.5;
  const double up = (static_cast<double>(config.bmax[1]) - config.bmin[1]) / config.ch;
  // The widths still carry their fraction, so staying below the limit plus one means the whole
  // count is within it. The test is negated so that NaN and infinity are refused here, before
  // anything is converted to int.
  if (!(width < kMaxNavCellsAcross + 1.0 && depth < kMaxNavCellsAcross + 1.0) ||
      std::floor(width) * std::floor(depth) > static_cast<double>(kMaxNavCells)) {
    error = fmt::format(
        "the area is too large for the cell size: {} × {} cells of {}, more than {} in all or {} "
        "across",
        std::floor(width), std::floor(depth), config.cs, kMaxNavCells, kMaxNavCellsAcross);
    return false;
  }
  // With the 0.5 already added, this refuses an extent below half a cell: 0.4 with cells of 1
  // gives 0.9, while 0.6 gives 1.1 and passes as one cell.
  if (!(width >= 1.0 && depth >= 1.0)) {
    error =
        fmt::format("the ground, {} × {}, is smaller than one cell of {}",
                    config.bmax[0] - config.bmin[0], config.bmax[2] - config.bmin[2], config.cs);
    return false;
  }
  // Recast clamps span heights to this limit, so anything taller would be flattened together at
  // the top.
  if (!(up <= kMaxNavCellsUp)) {
    error = fmt::format(
        "the colliders reach {} up from the lowest to the highest, more than {} cells of {}",
        config.bmax[1] - config.bmin[1], kMaxNavCellsUp, config.ch);
    return false;
  }
  // The limits above keep both conversions within int. Recast's `height` counts cells along z, not
  // upwards.
  config.width = static_cast<int>(width);
  config.height = static_cast<int>(depth);
  return true;
}

// Either pointer is null when memory runs out; Voxelise checks each before using it.
struct Recasted {
  PolyMesh mesh{rcAllocPolyMesh()};
  PolyMeshDetail detail{rcAllocPolyMeshDetail()};
};

// The Recast pipeline: voxelise, keep what an agent of this size can stand on, and trace
// polygons around it
bool Voxelise(const NavGeometry& geometry, rcConfig& config, Recasted& out, std::string& error) {
  // False turns off Recast's logging and timers.
  rcContext context(false);
  // Needs at least one vertex; Build has already made sure that there is a ground triangle.
  const float* vertices = glm::value_ptr(geometry.vertices.front());
  const int vertexCount = static_cast<int>(geometry.vertices.size());
  const int triangleCount = static_cast<int>(geometry.triangles.size() / 3);
  rcCalcBounds(vertices, vertexCount, config.bmin, config.bmax);
  // Must come before the height field is created, which takes its size from the width and height
  // set here.
  if (!SizeGrid(config, error)) return false;

  Heightfield solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&context, *solid, config.width, config.height, config.bmin,
                                     config.bmax, config.cs, config.ch)) {
    error = "out of memory for the height field";
    return false;
  }
  // Recast only marks the triangles that are flat enough and leaves the others as they are, so
  // they must start out as not walkable.
  std::vector<unsigned char> areas(triangleCount, RC_NULL_AREA);
  rcMarkWalkableTriangles(&context, config.walkableSlopeAngle, vertices, vertexCount,
                          geometry.triangles.data(), triangleCount, areas.data());
  // A flat obstacle top passes the slope test too. Clearing its mark keeps agents off roofs, while
  // the triangle is still rasterised and so still blocks.
  for (int i = 0; i < triangleCount; ++i) {
    if (!geometry.ground[i]) areas[i] = RC_NULL_AREA;
  }
  if (!rcRasterizeTriangles(&context, vertices, vertexCount, geometry.triangles.data(),
                            areas.data(), triangleCount, *solid, config.walkableClimb)) {
    error = "the triangles could not be rasterised";
    return false;
  }
  // Makes an unwalkable span walkable when its top is within the climb of a walkable one below,
  // such as a low kerb on the ground. The two filters after it then take away ledges and places
  // without headroom, including any that this step has just added.
  rcFilterLowHangingWalkableObstacles(&context, config.walkableClimb, *solid);
  rcFilterLedgeSpans(&context, config.walkableHeight, config.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&context, config.walkableHeight, *solid);

  CompactHeightfield compact(rcAllocCompactHeightfield());
  // Erosion must come before the distance field and the regions, which are worked out from what it
  // leaves. It pulls the walkable area back from walls by the agent's radius, so that a path for
  // the agent's centre leaves room for its body.
  if (!compact ||
      !rcBuildCompactHeightfield(&context, config.walkableHeight, config.walkableClimb, *solid,
                                 *compact) ||
      !rcErodeWalkableArea(&context, config.walkableRadius, *compact) ||
      !rcBuildDistanceField(&context, *compact) ||
      !rcBuildRegions(&context, *compact, 0, config.minRegionArea, config.mergeRegionArea)) {
    error = "the walkable area could not be split into regions";
    return false;
  }
  ContourSet contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&context, *compact, config.maxSimplificationError,
                                    config.maxEdgeLen, *contours)) {
    error = "the walkable area could not be outlined";
    return false;
  }
  // Recast does not treat an empty result as a failure. A strip 4 cells wide with a radius of 3
  // cells is eaten away from both sides and ends up here.
  if (contours->nconts == 0) {
    error = "nothing is left to walk on: no ground wide enough for the agent";
    return false;
  }
  if (!out.mesh || !rcBuildPolyMesh(&context, *contours, config.maxVertsPerPoly, *out.mesh) ||
      !out.detail ||
      !rcBuildPolyMeshDetail(&context, *out.mesh, *compact, config.detailSampleDist,
                             config.detailSampleMaxError, *out.detail)) {
    error = "the polygons could not be built";
    return false;
  }
  if (out.mesh->npolys == 0) {
    error = "nothing is left to walk on: no ground wide enough for the agent";
    return false;
  }
  // Detour indexes vertices with 16 bits and would refuse this many with no reason given.
  if (out.mesh->nverts >= 0xffff) {
    error = "the area needs more vertices than one mesh holds";
    return false;
  }
  return true;
}

}  // namespace

struct NavMesh::Detour {
  NavMeshSettings settings;
  int polygonCount = 0;
  glm::vec3 min{0.0f}, max{0.0f};
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;

  // Also cleans up after a Build that stops halfway, when either pointer may still be null. The
  // query refers to the mesh, so it goes first.
  ~Detour() {
    dtFreeNavMeshQuery(query);
    dtFreeNavMesh(mesh);
  }

  // Half sizes of the search box. With radius 0.5, cells of 0.2 and height 2, it reaches 1 to each
  // side and 2 up and down.
  std::array<float, 3> Reach() const {
    const float across = std::max(settings.agentRadius, settings.cellSize) * 2.0f;
    return {across, settings.agentHeight, across};
  }
  // Reaching over the whole mesh from `point`; Detour visits every tile cell a search box
  // covers, so a box much larger than the mesh costs far more than it finds
  std::array<float, 3> WholeMesh(glm::vec3 point) const {
    // The farther bound on each axis, plus a margin: for a mesh from 0 to 10 and a point at 15,
    // that is 15 + 1 = 16.
    const glm::vec3 reach = glm::max(glm::abs(point - min), glm::abs(point - max)) + 1.0f;
    return {reach.x, reach.y, reach.z};
  }
  // Returns 0 when the box holds no polygon that passes the filter or the search fails; `onMesh`
  // means nothing then, so callers test the result first.
  dtPolyRef Nearest(glm::vec3 point, const std::array<float, 3>& extents, glm::vec3& onMesh) {
    dtPolyRef ref = 0;
    query->findNearestPoly(glm::value_ptr(point), extents.data(), &filter, &ref,
                           glm::value_ptr(onMesh));
    return ref;
  }
};

// Keeps one ground flag for every three indices; Voxelise reads both lists by the same triangle
// number.
void NavGeometry::AddTriangle(int a, int b, int c, bool isGround) {
  triangles.insert(triangles.end(), {a, b, c});
  ground.push_back(isGround);
}

NavMesh::NavMesh(std::unique_ptr<Detour> detour) : detour_(std::move(detour)) {}
NavMesh::~NavMesh() = default;

std::unique_ptr<NavMesh> NavMesh::Build(const NavGeometry& geometry,
                                        const NavMeshSettings& settings, std::string& error) {
  error = CheckSettings(settings);
  if (!error.empty()) return nullptr;
  if (std::find(geometry.ground.begin(), geometry.ground.end(), true) == geometry.ground.end()) {
    error = "there is no ground to walk on";
    return nullptr;
  }
  rcConfig config = MakeConfig(settings);
  Recasted recasted;
  if (!Voxelise(geometry, config, recasted, error)) return nullptr;

  rcPolyMesh& poly = *recasted.mesh;
  // The query filter looks at flags, not at areas, so a polygon left at 0 can never be found or
  // crossed.
  for (int i = 0; i < poly.npolys; ++i) {
    poly.flags[i] = poly.areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
  }
  const rcPolyMeshDetail& detail = *recasted.detail;
  // Zeroed, so the mesh has no off-mesh links and its only tile sits at 0, 0.
  dtNavMeshCreateParams params{};
  params.verts = poly.verts;
  params.vertCount = poly.nverts;
  params.polys = poly.polys;
  params.polyAreas = poly.areas;
  params.polyFlags = poly.flags;
  params.polyCount = poly.npolys;
  params.nvp = poly.nvp;
  params.detailMeshes = detail.meshes;
  params.detailVerts = detail.verts;
  params.detailVertsCount = detail.nverts;
  params.detailTris = detail.tris;
  params.detailTriCount = detail.ntris;
  // Detour wants these three in world units, unlike the cell counts in `config`.
  params.walkableHeight = settings.agentHeight;
  params.walkableRadius = settings.agentRadius;
  params.walkableClimb = settings.maxClimb;
  rcVcopy(params.bmin, poly.bmin);
  rcVcopy(params.bmax, poly.bmax);
  params.cs = config.cs;
  params.ch = config.ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    error = "the navigation data could not be built";
    return nullptr;
  }
  auto detour = std::make_unique<Detour>();
  detour->settings = settings;
  detour->polygonCount = poly.npolys;
  detour->min = glm::make_vec3(poly.bmin);
  detour->max = glm::make_vec3(poly.bmax);
  detour->mesh = dtAllocNavMesh();
  // The flag hands `data` over to the mesh, but only if init succeeds; until then it has to be
  // freed here.
  if (!detour->mesh || dtStatusFailed(detour->mesh->init(data, size, DT_TILE_FREE_DATA))) {
    dtFree(data);
    error = "the navigation data could not be loaded";
    return nullptr;
  }
  detour->query = dtAllocNavMeshQuery();
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, kMaxSearchNodes))) {
    // From here on the mesh owns the data, so dropping `detour` frees everything.
    error = "the path search could not be set up";
    return nullptr;
  }
  detour->filter.setIncludeFlags(kWalkFlag);
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(detour)));
}

NavPath NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
  Detour& d = *detour_;
  NavPath path;
  glm::vec3 start{0.0f}, end{0.0f};
  const dtPolyRef startRef = d.Nearest(from, d.Reach(), start);
  // An agent too far from the mesh gets no path at all; only the goal may be searched for farther
  // away.
  if (!startRef) return path;
  dtPolyRef endRef = d.Nearest(to, d.Reach(), end);
  // A goal well outside the mesh is replaced by the closest point on it.
  if (!endRef) endRef = d.Nearest(to, d.WholeMesh(to), end);
  if (!endRef) return path;
  const glm::vec2 miss{end.x - to.x, end.z - to.z};
  // The mesh ends about a radius short of walls, so a goal beside a wall still counts as reached:
  // radius 0.5 and cells of 0.2 allow a miss of 0.7. Height is not compared.
  bool partial = glm::length(miss) > d.settings.agentRadius + d.settings.cellSize;

  std::array<dtPolyRef, kMaxPathPolys> polys{};
  int polyCount = 0;
  const dtStatus status =
      d.query->findPath(startRef, endRef, glm::value_ptr(start), glm::value_ptr(end), &d.filter,
                        polys.data(), &polyCount, kMaxPathPolys);
  if (dtStatusFailed(status) || polyCount == 0) return path;
  // Detour succeeds even when the goal cannot be reached and gives the route to the closest
  // polygon, so the last polygon has to be compared. The path then ends at that polygon's point
  // nearest the goal.
  if (polys[polyCount - 1] != endRef) {
    partial = true;
    d.query->closestPointOnPoly(polys[polyCount - 1], glm::value_ptr(end), glm::value_ptr(end),
                                nullptr);
  }

  std::vector<glm::vec3> corners(kMaxPathPolys);
  int cornerCount = 0;
  // Pulls the route through the polygons tight, leaving corners where it bends. The first corner
  // is the start itself, which fits NavAgent's `next_` beginning at 1.
  d.query->findStraightPath(glm::value_ptr(start), glm::value_ptr(end), polys.data(), polyCount,
                            glm::value_ptr(corners.front()), nullptr, nullptr, &cornerCount,
                            kMaxPathPolys);
  if (cornerCount == 0) return path;
  corners.resize(cornerCount);
  path.corners = std::move(corners);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 point) const {
  glm::vec3 onMesh{0.0f};
  // Unlike a goal in FindPath, a point outside the small box is not searched for over the whole
  // mesh.
  if (!detour_->Nearest(point, detour_->Reach(), onMesh)) return std::nullopt;
  return onMesh;
}

int NavMesh::polygonCount() const {
  return detour_->polygonCount;
}

}  // namespace engine
