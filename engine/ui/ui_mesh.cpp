#include "engine/ui/ui_mesh.h"

#include <cmath>
#include <glm/common.hpp>

namespace engine {

UiMesh::UiMesh(glm::vec2 offset, glm::vec2 scale, glm::vec4 tint, float pixelsPerUnit)
    : offset_(offset), scale_(scale), tint_(tint), pixelsPerUnit_(pixelsPerUnit) {}

void UiMesh::SetTexture(UiTexture texture) {
  texture_ = std::move(texture);
}

std::vector<UiVertex>& UiMesh::Current() {
  if (runs_.empty() || !(runs_.back().texture == texture_)) runs_.push_back({texture_, {}});
  return runs_.back().vertices;
}

UiVertex UiMesh::Vertex(glm::vec2 point, glm::vec2 uv, glm::vec4 color, const UiMask* mask) const {
  UiVertex vertex;
  vertex.position = offset_ + scale_ * point;
  vertex.uv = uv;
  vertex.color = color * tint_;
  if (mask) {
    glm::vec2 center(mask->box.x + mask->box.width * 0.5f, mask->box.y + mask->box.height * 0.5f);
    glm::vec2 pixels = glm::abs(scale_);
    glm::vec2 half = glm::vec2(mask->box.width, mask->box.height) * 0.5f * pixels;
    float unit = std::min(pixels.x, pixels.y);
    float radius = std::min(mask->radius * unit, std::min(half.x, half.y));
    vertex.local = (point - center) * pixels;
    vertex.shape = {std::max(half.x, 1e-3f), std::max(half.y, 1e-3f), std::max(radius, 0.0f),
                    std::max(mask->ring * unit, 0.0f)};
  }
  return vertex;
}

void UiMesh::AddQuad(const Rect& rect, glm::vec4 color, const Rect& uv, const UiMask* mask) {
  const glm::vec2 corners[4] = {{rect.x, rect.y},
                                {rect.x + rect.width, rect.y},
                                {rect.x + rect.width, rect.y + rect.height},
                                {rect.x, rect.y + rect.height}};
  const glm::vec2 uvs[4] = {{uv.x, uv.y},
                            {uv.x + uv.width, uv.y},
                            {uv.x + uv.width, uv.y + uv.height},
                            {uv.x, uv.y + uv.height}};
  auto& out = Current();
  for (int index : {0, 1, 2, 0, 2, 3})
    out.push_back(Vertex(corners[index], uvs[index], color, mask));
}

void UiMesh::AddTriangle(const glm::vec2 (&points)[3], glm::vec4 color, const UiMask* mask) {
  auto& out = Current();
  for (const glm::vec2& point : points) out.push_back(Vertex(point, {0.0f, 0.0f}, color, mask));
}

}  // namespace engine
