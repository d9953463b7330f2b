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
  glm::vec2 low(rect.x, rect.y);
  glm::vec2 high(rect.x + rect.width, rect.y + rect.height);
  if (mask) {
    // The shader smooths a masked edge over the pixel around it: a quad ending on the edge would
    // cut that off, flat wherever a circle touches its box. Only sides on the mask's edge grow,
    // so the cells of a sliced image do not overlap
    const glm::vec2 pad = 1.0f / glm::max(glm::abs(scale_), glm::vec2(1e-6f));
    const glm::vec2 boxLow(mask->box.x, mask->box.y);
    const glm::vec2 boxHigh = boxLow + glm::vec2(mask->box.width, mask->box.height);
    const glm::vec2 near = pad * 1e-3f;
    for (int axis = 0; axis < 2; ++axis) {
      if (std::abs(low[axis] - boxLow[axis]) <= near[axis]) low[axis] -= pad[axis];
      if (std::abs(high[axis] - boxHigh[axis]) <= near[axis]) high[axis] += pad[axis];
    }
  }
  // The texture stays where it was on the rect; the margin samples past its edge
  const auto uvAt = [&](glm::vec2 point) {
    glm::vec2 t((point.x - rect.x) / (rect.width != 0.0f ? rect.width : 1.0f),
                (point.y - rect.y) / (rect.height != 0.0f ? rect.height : 1.0f));
    return glm::vec2(uv.x, uv.y) + t * glm::vec2(uv.width, uv.height);
  };
  const glm::vec2 corners[4] = {low, {high.x, low.y}, high, {low.x, high.y}};
  const glm::vec2 uvs[4] = {uvAt(corners[0]), uvAt(corners[1]), uvAt(corners[2]), uvAt(corners[3])};
  auto& out = Current();
  for (int index : {0, 1, 2, 0, 2, 3})
    out.push_back(Vertex(corners[index], uvs[index], color, mask));
}

void UiMesh::AddTriangle(const glm::vec2 (&points)[3], glm::vec4 color, const UiMask* mask) {
  auto& out = Current();
  for (const glm::vec2& point : points) out.push_back(Vertex(point, {0.0f, 0.0f}, color, mask));
}

}  // namespace engine
