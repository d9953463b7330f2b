// Tests for meshes: the primitives' shape (closed, outward winding, unit normals, sizes),
// normals and bounds from code, drawability checks, and mesh filters in content.
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "engine/base/log.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/template.h"
#include "engine/world.h"

namespace engine {
namespace {

using Weld = std::tuple<long, long, long>;

// Vertices at the same place are one point, whatever their normals or texture coordinates
Weld WeldOf(glm::vec3 p) {
  // Rounds each coordinate to a grid of 1/10000 unit, so corners that different sums place at 0.5
  // and 0.50001 both get the key 5000. Comparing the floats exactly would leave the edges along a
  // seam without partners. Two points on either side of a rounding boundary can still get
  // different keys.
  return {std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f)};
}

// The extents are half sizes around the centre, so the capsule's {0.5, 1, 0.5} means 1 wide and 2
// high. An open shape is checked against +y instead of its centre and skips the edge pairing.
struct PrimitiveCase {
  PrimitiveType type;
  glm::vec3 extents;
  bool closed;
};

class PrimitiveTest : public ::testing::TestWithParam<PrimitiveCase> {};

// Shared by the full meshes and their shadow proxies. It returns void because ASSERT macros need
// that, and a failed one leaves only this helper, not the test that called it.
void ExpectWellFormed(const Mesh* mesh, const PrimitiveCase& expected) {
  // Must come first: the loops below step through the indices in threes and use them unchecked,
  // and Problem() is what rules out a partial triangle or an index past the end. The streamed text
  // is only evaluated on failure, when the optional holds a value.
  ASSERT_FALSE(mesh->Problem().has_value()) << *mesh->Problem();
  // Problem() accepts a mesh with no normals or texture coordinates at all, so their presence
  // needs its own check before the normals are indexed below.
  ASSERT_EQ(mesh->normals().size(), mesh->vertices().size());
  ASSERT_EQ(mesh->uv().size(), mesh->vertices().size());
  ASSERT_FALSE(mesh->triangles().empty());

  for (glm::vec3 normal : mesh->normals()) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-5f);
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_NEAR(mesh->bounds().center[axis], 0.0f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().extents[axis], expected.extents[axis], 1e-5f);
  }

  const auto& v = mesh->vertices();
  const auto& t = mesh->triangles();
  // Keyed by start and end point in order, so the two directions of an edge are counted apart.
  // Welding the points first lets faces with separate vertices at a hard edge still meet.
  std::map<std::pair<Weld, Weld>, int> directedEdges;
  int inward = 0, disagreeing = 0, degenerate = 0;
  for (size_t i = 0; i < t.size(); i += 3) {
    glm::vec3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
    glm::vec3 face = glm::cross(b - a, c - a);
    // The cross product's length is twice the triangle's area, and its direction depends on the
    // winding.
    if (glm::length(face) < 1e-7f) ++degenerate;
    // Every primitive is convex around its centre, except the flat plane which faces up
    glm::vec3 outward = expected.closed ? (a + b + c) / 3.0f : glm::vec3(0.0f, 1.0f, 0.0f);
    // For the flat plane, corners (0,0,0), (0,0,1), (1,0,0) give the face vector (0,1,0), which
    // passes; swapping the last two gives (0,-1,0) and counts as inward. A triangle without area
    // has a zero vector and is counted here too.
    if (glm::dot(face, outward) <= 0.0f) ++inward;
    for (int k = 0; k < 3; ++k) {
      // Only the side is compared, not the exact direction, because smooth normals on a round
      // shape lean away from the flat face.
      if (glm::dot(face, mesh->normals()[t[i + k]]) <= 0.0f) ++disagreeing;
      // The remainder closes the loop: k = 0, 1, 2 gives the edges 0-1, 1-2 and 2-0.
      ++directedEdges[{WeldOf(v[t[i + k]]), WeldOf(v[t[i + (k + 1) % 3]])}];
    }
  }
  EXPECT_EQ(degenerate, 0);
  EXPECT_EQ(inward, 0);
  EXPECT_EQ(disagreeing, 0);
  if (!expected.closed) return;
  // Closed and consistently wound: each edge is used once in each direction
  int open = 0;
  for (const auto& [edge, count] : directedEdges) {
    auto reverse = directedEdges.find({edge.second, edge.first});
    // The order matters, since the last test reads through the iterator. Removing one triangle
    // from a closed shape would make its three neighbours' edges open; a count of 2 means two
    // triangles run along the edge in the same direction.
    if (count != 1 || reverse == directedEdges.end() || reverse->second != 1) ++open;
  }
  EXPECT_EQ(open, 0);
}

TEST_P(PrimitiveTest, IsWellFormedWithOutwardClockwiseFaces) {
  const PrimitiveCase& expected = GetParam();
  auto mesh = Mesh::CreatePrimitive(expected.type);
  EXPECT_EQ(mesh->name(), Mesh::PrimitiveName(expected.type));
  ExpectWellFormed(mesh.get(), expected);
}

TEST_P(PrimitiveTest, RoundOnesHaveACoarserWellFormedShadowProxyOfTheSameSize) {
  const PrimitiveCase& expected = GetParam();
  auto mesh = Mesh::CreatePrimitive(expected.type);
  auto proxy = Mesh::CreateShadowProxy(expected.type);
  const bool round = expected.type == PrimitiveType::Sphere ||
                     expected.type == PrimitiveType::Capsule ||
                     expected.type == PrimitiveType::Cylinder;
  // Checks both ways: the round shapes must have a proxy, and the box and the plane must get null,
  // which ends the test for them below.
  ASSERT_EQ(proxy != nullptr, round);
  if (!proxy) return;
  ExpectWellFormed(proxy.get(), expected);
  // The proxy may have at most half as many triangles as the full mesh.
  EXPECT_LE(proxy->triangles().size() * 2, mesh->triangles().size());
}

// The last argument names each case after its primitive. GoogleTest needs these names to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Primitives, PrimitiveTest,
    ::testing::Values(PrimitiveCase{PrimitiveType::Box, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Sphere, {0.5f, 0.5f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Capsule, {0.5f, 1.0f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Cylinder, {0.5f, 1.0f, 0.5f}, true},
                      PrimitiveCase{PrimitiveType::Plane, {5.0f, 0.0f, 5.0f}, false}),
    [](const auto& info) { return std::string(Mesh::PrimitiveName(info.param.type)); });

TEST(MeshTest, RecalculatedNormalsFollowTheWindingAndAverageSharedVertices) {
  Mesh mesh;
  // Two right triangles of equal area meeting at a right angle along the edge 0-1
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 1, 0}});
  // The first triangle gives (0,0,1) x (1,0,0) = (0,1,0) and the second (1,0,0) x (0,1,0) =
  // (0,0,1). Vertices 2 and 3 each belong to one triangle and take its normal, while vertex 0
  // belongs to both and gets their normalized sum.
  mesh.SetTriangles({0, 2, 1, 0, 1, 3});
  mesh.RecalculateNormals();
  ASSERT_EQ(mesh.normals().size(), 4u);
  auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-5f; };
  EXPECT_TRUE(near(mesh.normals()[2], {0, 1, 0}));
  EXPECT_TRUE(near(mesh.normals()[3], {0, 0, 1}));
  EXPECT_TRUE(near(mesh.normals()[0], glm::normalize(glm::vec3(0, 1, 1))));

  // The first triangle with its winding reversed, so the normal turns to -y. Vertex 3 is now in no
  // triangle.
  mesh.SetTriangles({0, 1, 2});
  mesh.RecalculateNormals();
  EXPECT_TRUE(near(mesh.normals()[2], {0, -1, 0}));
  // A vertex no triangle uses still gets a usable normal
  EXPECT_NEAR(glm::length(mesh.normals()[3]), 1.0f, 1e-5f);
}

TEST(MeshTest, AShadowProxyIsForgottenOnceTheMeshChanges) {
  auto mesh = Mesh::CreatePrimitive(PrimitiveType::Sphere);
  auto proxy = Mesh::CreateShadowProxy(PrimitiveType::Sphere);
  EXPECT_EQ(mesh->shadowProxy(), nullptr);
  // The mesh is handed a plain pointer; the test's unique_ptr goes on owning the proxy.
  mesh->SetShadowProxy(proxy.get());
  EXPECT_EQ(mesh->shadowProxy(), proxy.get());
  // A changed shape no longer matches the proxy's
  mesh->SetVertices(mesh->vertices());
  // The positions set were the same as before, so the call itself drops the proxy, not a
  // difference in shape.
  EXPECT_EQ(mesh->shadowProxy(), nullptr);
}

TEST(MeshTest, SettingTrianglesRecalculatesBoundsAndEveryChangeBumpsTheVersion) {
  Mesh mesh;
  uint64_t before = mesh.version();
  mesh.SetVertices({{-1, 2, 3}, {3, 4, 5}, {1, 0, 4}});
  mesh.SetTriangles({0, 1, 2});
  EXPECT_GT(mesh.version(), before);
  // x runs from -1 to 3, y from 0 to 4 and z from 3 to 5, which gives the centre (1,2,4) and the
  // half sizes (2,2,1). These small whole numbers are exact in floats, so they can be compared
  // with ==.
  EXPECT_EQ(mesh.bounds().center, glm::vec3(1, 2, 4));
  EXPECT_EQ(mesh.bounds().extents, glm::vec3(2, 2, 1));
  EXPECT_EQ(mesh.bounds().min(), glm::vec3(-1, 0, 3));
  EXPECT_EQ(mesh.bounds().max(), glm::vec3(3, 4, 5));
  EXPECT_NE(Mesh().id(), mesh.id());

  uint64_t filled = mesh.version();
  mesh.Clear();
  EXPECT_GT(mesh.version(), filled);
  EXPECT_TRUE(mesh.vertices().empty());
  EXPECT_TRUE(mesh.triangles().empty());
  // Clearing must also shrink the bounds, or an empty mesh would keep the box of its old shape.
  EXPECT_EQ(mesh.bounds().extents, glm::vec3(0.0f));
}

TEST(MeshTest, ProblemNamesWhatCannotBeDrawn) {
  struct Case {
    const char* name;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<uint32_t> triangles;
    const char* problem;
  };
  // Each row after the first breaks one thing, and a null problem marks the mesh as drawable. With
  // three vertices the valid indices are 0 to 2, so 3 is the first one past the end.
  const Case cases[] = {
      {"drawable", {}, {}, {0, 1, 2}, nullptr},
      {"normals", {{0, 1, 0}}, {}, {0, 1, 2}, "1 normals for 3 vertices"},
      {"uvs", {}, {{0, 0}, {1, 1}}, {0, 1, 2}, "2 texture coordinates for 3 vertices"},
      {"partial triangle", {}, {}, {0, 1, 2, 0}, "4 indices is not a whole number of triangles"},
      {"index past the end", {}, {}, {0, 1, 3}, "index 3 is past the 3 vertices"},
  };
  for (const Case& entry : cases) {
    SCOPED_TRACE(entry.name);
    Mesh mesh;
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    mesh.SetNormals(entry.normals);
    mesh.SetUVs(entry.uv);
    mesh.SetTriangles(entry.triangles);
    auto problem = mesh.Problem();
    if (entry.problem) {
      // The fallback text makes a missing problem fail the comparison with a readable message
      // instead of dereferencing an empty optional.
      EXPECT_EQ(problem.value_or("(none)"), entry.problem);
    } else {
      EXPECT_FALSE(problem.has_value());
    }
  }
}

nlohmann::json ShapeObject(const nlohmann::json& meshName) {
  return nlohmann::json::array({{{"name", "Shape"},
                                 {"position", {1, 2, 3}},
                                 {"components",
                                  {{{"type", "MeshFilter"}, {"mesh", meshName}},
                                   {{"type", "MeshRenderer"}, {"materials", {"Glass"}}}}}}});
}

class MeshContentTest : public ::testing::Test {
 protected:
  MeshContentTest() {
    auto glass = std::make_unique<Material>();
    glass->SetName("Glass");
    glass->transparent = true;
    // Added before any template is instantiated, because the renderer in the content refers to the
    // material by its name.
    world_.resources().Add(std::move(glass));
  }

  World world_;
};

TEST_F(MeshContentTest, AMeshFilterNamesAPrimitiveAndTheRendererBoundsFollowTheObject) {
  LogCapture log;
  GameObject* shape = world_.Instantiate(Template("shape.json", ShapeObject("Capsule"), false));
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  auto* renderer = shape->GetComponent<MeshRenderer>();
  ASSERT_NE(renderer, nullptr);
  // The renderer draws the filter's mesh, and the equal pointers show that it is the shared asset
  // and not a copy.
  EXPECT_EQ(renderer->mesh(), world_.resources().Load<Mesh>("Capsule"));
  ASSERT_NE(renderer->material(), nullptr);
  EXPECT_TRUE(renderer->material()->transparent);
  Material plain;
  renderer->SetMaterial(&plain);
  EXPECT_EQ(renderer->materials, std::vector<Material*>{&plain});
  shape->transform().SetLocalScale({2, 2, 2});
  EXPECT_EQ(renderer->bounds().center, glm::vec3(1, 2, 3));
  // The capsule's half sizes (0.5, 1, 0.5) doubled by the scale; the centre stays at the object's
  // position because the mesh is centred on its origin.
  EXPECT_EQ(renderer->bounds().extents, glm::vec3(1, 2, 1));

  // A clone shares the named mesh but not a mesh built by code
  shape->GetComponent<MeshFilter>()->OwnMesh().SetVertices({{0, 0, 0}});
  GameObject* copy = world_.Instantiate(*shape);
  ASSERT_NE(copy, nullptr);
  // OwnMesh moved the original off the shared asset, while the clone goes back to the mesh its
  // content names.
  EXPECT_NE(shape->GetComponent<MeshFilter>()->mesh(), world_.resources().Load<Mesh>("Capsule"));
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh(), world_.resources().Load<Mesh>("Capsule"));
}

TEST_F(MeshContentTest, AnUnknownMeshNameIsReportedAndLeavesTheFilterEmpty) {
  LogCapture log;
  GameObject* shape = world_.Instantiate(Template("shape.json", ShapeObject("Cube"), false));
  // A wrong mesh name costs the object its mesh, not its existence.
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "there is no asset named 'Cube'"));
  EXPECT_EQ(shape->GetComponent<MeshFilter>()->mesh(), nullptr);
  // Without a mesh the bounds still centre on the object's position, so asking for them is valid
  // when the filter is empty.
  EXPECT_EQ(shape->GetComponent<MeshRenderer>()->bounds().center, glm::vec3(1, 2, 3));
}

}  // namespace
}  // namespace engine
