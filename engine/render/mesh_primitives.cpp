// The primitive shapes of Mesh::CreatePrimitive, built with clockwise front faces seen from
// outside.
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/mesh.h"

namespace engine {
namespace {

// Steps around the y axis and rings of latitude of the round shapes
struct Detail {
  int segments;
  // Bands from pole to pole, so a sphere has rings + 1 rows of vertices; the cylinder ignores it.
  int rings;
};
constexpr Detail kFine{24, 16};
// For shadow casters: half as fine, which the shadow filter's blur hides (a chord strays from
// the round shape by at most 1.7 % of the radius)
constexpr Detail kCoarse{12, 8};

// Gathers the vertices and indices of one shape; Finish moves them into the mesh, so a builder
// serves once.
class MeshBuilder {
 public:
  uint32_t Vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    vertices_.push_back(position);
    normals_.push_back(normal);
    uv_.push_back(uv);
    return static_cast<uint32_t>(vertices_.size() - 1);
  }
  void Triangle(uint32_t a, uint32_t b, uint32_t c) {
    triangles_.insert(triangles_.end(), {a, b, c});
  }
  uint32_t next() const { return static_cast<uint32_t>(vertices_.size()); }

  std::unique_ptr<Mesh> Finish(PrimitiveType type) {
    auto mesh = std::make_unique<Mesh>();
    mesh->SetName(std::string(Mesh::PrimitiveName(type)));
    mesh->SetVertices(std::move(vertices_));
    mesh->SetNormals(std::move(normals_));
    mesh->SetUVs(std::move(uv_));
    // The triangles go last because setting them computes the bounds from the vertices.
    mesh->SetTriangles(std::move(triangles_));
    return mesh;
  }

 private:
  std::vector<glm::vec3> vertices_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uv_;
  std::vector<uint32_t> triangles_;
};

// Each face has four vertices of its own, 24 in all, since a shared corner could hold only one
// normal.
std::unique_ptr<Mesh> Box() {
  MeshBuilder builder;
  const glm::vec3 axes[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  const glm::vec2 corners[] = {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}};
  for (glm::vec3 normal : axes) {
    // u must lie across the normal, or the cross product below would be zero.
    glm::vec3 u = normal.y != 0.0f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    // With v = u x n, corner order (-,-) (-,+) (+,+) (+,-) winds clockwise seen from outside
    glm::vec3 v = glm::cross(u, normal);
    uint32_t first = builder.next();
    for (glm::vec2 corner : corners) {
      // For normal (1, 0, 0), u is (0, 1, 0) and v is (0, 0, -1), so corner (-1, -1) lands on
      // (0.5, -0.5, 0.5) with uv (0, 0).
      builder.Vertex(0.5f * (normal + corner.x * u + corner.y * v), normal, (corner + 1.0f) * 0.5f);
    }
    builder.Triangle(first, first + 1, first + 2);
    builder.Triangle(first, first + 2, first + 3);
  }
  return builder.Finish(PrimitiveType::Box);
}

struct Ring {
  // Angle from +y in radians: 0 at the top pole, pi at the bottom one.
  float polar;
  // Height of the centre of the sphere the ring is cut from, which lets a capsule pull its halves
  // apart.
  float height;
};

// Rings of latitude from the top pole down, joined into a closed body of revolution about y
void RingBody(MeshBuilder& builder, const std::vector<Ring>& rings, float halfHeight,
              int segments) {
  uint32_t first = builder.next();
  for (const Ring& ring : rings) {
    // The last vertex repeats the first in place but with u = 1 instead of 0, so the texture does
    // not run backwards across the closing segment.
    for (int j = 0; j <= segments; ++j) {
      float azimuth = glm::two_pi<float>() * static_cast<float>(j) / segments;
      // A unit vector, so it serves as the normal too, and half of it gives the radius of 0.5.
      glm::vec3 direction(std::sin(ring.polar) * std::cos(azimuth), std::cos(ring.polar),
                          std::sin(ring.polar) * std::sin(azimuth));
      glm::vec3 position = 0.5f * direction + glm::vec3(0.0f, ring.height, 0.0f);
      builder.Vertex(
          position, direction,
          {static_cast<float>(j) / segments, (position.y + halfHeight) / (2.0f * halfHeight)});
    }
  }
  const uint32_t row = segments + 1;
  const size_t last = rings.size() - 1;
  // The vertices of a pole ring coincide, so the first and last bands get one triangle per segment
  // instead of two: a fine sphere has 720, not 768.
  for (size_t r = 0; r < last; ++r) {
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // c and d lie on the ring below a and b. With 24 segments a row is 25, so for first = 0, r =
      // 1 and j = 2 they are a = 27, b = 28, c = 52 and d = 53.
      uint32_t a = first + static_cast<uint32_t>(r) * row + j, b = a + 1;
      uint32_t c = a + row, d = c + 1;
      // Next to a pole one of the two triangles would have no area
      if (r != 0) builder.Triangle(a, b, c);
      if (r + 1 != last) builder.Triangle(b, d, c);
    }
  }
}

std::unique_ptr<Mesh> Sphere(Detail detail) {
  MeshBuilder builder;
  std::vector<Ring> rings;
  const int ringCount = detail.rings;
  for (int i = 0; i <= ringCount; ++i) rings.push_back({glm::pi<float>() * i / ringCount, 0.0f});
  RingBody(builder, rings, 0.5f, detail.segments);
  return builder.Finish(PrimitiveType::Sphere);
}

std::unique_ptr<Mesh> Capsule(Detail detail) {
  MeshBuilder builder;
  std::vector<Ring> rings;
  const int half = detail.rings / 2;
  // Two hemispheres half a unit up and down; the band between their equators is the side
  for (int i = 0; i <= half; ++i) rings.push_back({glm::half_pi<float>() * i / half, 0.5f});
  // The equator comes a second time, one unit lower; both copies have level normals, so the side
  // is shaded as a straight wall.
  for (int i = 0; i <= half; ++i) {
    rings.push_back({glm::half_pi<float>() * (1.0f + static_cast<float>(i) / half), -0.5f});
  }
  // The hemispheres reach 0.5 past centres at 0.5 and -0.5, hence a half height of 1.
  RingBody(builder, rings, 1.0f, detail.segments);
  return builder.Finish(PrimitiveType::Capsule);
}

// Side and caps do not share rim vertices: the side's normals point outward and the caps' along y,
// which keeps the edge sharp.
std::unique_ptr<Mesh> Cylinder(Detail detail) {
  MeshBuilder builder;
  const int segments = detail.segments;
  auto rim = [segments](int j) {
    float azimuth = glm::two_pi<float>() * static_cast<float>(j) / segments;
    return glm::vec2(std::cos(azimuth), std::sin(azimuth));
  };
  uint32_t side = builder.next();
  for (float y : {1.0f, -1.0f}) {
    for (int j = 0; j <= segments; ++j) {
      glm::vec2 around = rim(j);
      builder.Vertex({0.5f * around.x, y, 0.5f * around.y}, {around.x, 0.0f, around.y},
                     {static_cast<float>(j) / segments, (y + 1.0f) * 0.5f});
    }
  }
  const uint32_t row = segments + 1;
  for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
    uint32_t a = side + j, b = a + 1, c = a + row, d = c + 1;
    builder.Triangle(a, b, c);
    builder.Triangle(b, d, c);
  }
  for (float y : {1.0f, -1.0f}) {
    glm::vec3 normal(0.0f, y, 0.0f);
    // The caps lie at y = 1 and -1, so the unit normal is also the centre's position.
    uint32_t center = builder.Vertex(normal, normal, {0.5f, 0.5f});
    for (int j = 0; j < segments; ++j) {
      glm::vec2 around = rim(j);
      builder.Vertex({0.5f * around.x, y, 0.5f * around.y}, normal, 0.5f + 0.5f * around);
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
      // Cap rims have no repeated vertex, so the last step wraps: with 24 segments, j = 23 joins
      // center + 24 to center + 1.
      uint32_t current = center + 1 + j, next = center + 1 + (j + 1) % segments;
      // Seen from above the rim runs anticlockwise, so the top cap takes it backwards
      if (y > 0.0f) {
        builder.Triangle(center, next, current);
      } else {
        builder.Triangle(center, current, next);
      }
    }
  }
  return builder.Finish(PrimitiveType::Cylinder);
}

std::unique_ptr<Mesh> Plane() {
  MeshBuilder builder;
  // Cells along each side, giving 11 x 11 vertices and 200 triangles.
  constexpr int kCells = 10;
  for (int z = 0; z <= kCells; ++z) {
    for (int x = 0; x <= kCells; ++x) {
      glm::vec2 uv(static_cast<float>(x) / kCells, static_cast<float>(z) / kCells);
      builder.Vertex({uv.x * 10.0f - 5.0f, 0.0f, uv.y * 10.0f - 5.0f}, {0.0f, 1.0f, 0.0f}, uv);
    }
  }
  const uint32_t row = kCells + 1;
  for (uint32_t z = 0; z < kCells; ++z) {
    for (uint32_t x = 0; x < kCells; ++x) {
      // b is one row further along z and c one step along x, an order that faces up. Cell x = 2, z
      // = 1 has a = 13, b = 24, c = 14 and d = 25.
      uint32_t a = z * row + x, b = a + row, c = a + 1, d = b + 1;
      builder.Triangle(a, b, c);
      builder.Triangle(b, d, c);
    }
  }
  return builder.Finish(PrimitiveType::Plane);
}

}  // namespace

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return Box();
    case PrimitiveType::Sphere:
      return Sphere(kFine);
    case PrimitiveType::Capsule:
      return Capsule(kFine);
    case PrimitiveType::Cylinder:
      return Cylinder(kFine);
    case PrimitiveType::Plane:
      return Plane();
  }
  // Reached only by a value outside the enum.
  return Box();
}

std::unique_ptr<Mesh> Mesh::CreateShadowProxy(PrimitiveType type) {
  std::unique_ptr<Mesh> proxy;
  switch (type) {
    case PrimitiveType::Sphere:
      proxy = Sphere(kCoarse);
      break;
    case PrimitiveType::Capsule:
      proxy = Capsule(kCoarse);
      break;
    case PrimitiveType::Cylinder:
      proxy = Cylinder(kCoarse);
      break;
    case PrimitiveType::Box:
    case PrimitiveType::Plane:
      return nullptr;
  }
  // Finish has already given the proxy the primitive's plain name; the suffix tells the two apart.
  proxy->SetName(std::string(PrimitiveName(type)) + " (shadow)");
  return proxy;
}

std::string_view Mesh::PrimitiveName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Box:
      return "Box";
    case PrimitiveType::Sphere:
      return "Sphere";
    case PrimitiveType::Capsule:
      return "Capsule";
    case PrimitiveType::Cylinder:
      return "Cylinder";
    case PrimitiveType::Plane:
      return "Plane";
  }
  return "Box";
}

}  // namespace engine
