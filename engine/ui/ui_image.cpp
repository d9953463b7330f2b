/*
 * Turns an image's settings into quads on a UiMesh. PopulateMesh lays down the fill first, as one
 * stretched quad or, when there is both a sprite and a non-zero border, through AddSliced as up to
 * nine cells. The outline comes last as a separate untextured quad, so it lies over the fill.
 * Rounding and the outline band are not geometry: they travel as a UiMask that AddQuad writes into
 * the vertices.
 */
#include "engine/ui/ui_image.h"

#include <algorithm>

#include "engine/scene/object_world.h"
#include "engine/scene/resources.h"
#include "engine/ui/sprite.h"

namespace engine {

void UIImage::PopulateMesh(UiMesh& mesh, const Rect& rect) {
  UiMask mask{rect, cornerRadius, 0.0f};
  const UiMask* rounded = cornerRadius > 0.0f ? &mask : nullptr;
  mesh.SetTexture({sprite, nullptr});
  if (!sprite.empty() && border != glm::vec4(0.0f)) {
    AddSliced(mesh, rect, rounded);
  } else {
    mesh.AddQuad(rect, color, {0.0f, 0.0f, 1.0f, 1.0f}, rounded);
  }
  if (outlineWidth > 0.0f) {
    // A radius of 0 still needs this mask, since the ring width is what keeps the quad from
    // covering the fill.
    UiMask band{rect, cornerRadius, outlineWidth};
    mesh.SetTexture({});
    // The fill's alpha carries over but its tint does not: with color.a at 0.5, an opaque outline
    // is drawn at 0.5 in its own colour.
    mesh.AddQuad(rect, outlineColor * glm::vec4(1.0f, 1.0f, 1.0f, color.a), {0, 0, 1, 1}, &band);
  }
}

void UIImage::AddSliced(UiMesh& mesh, const Rect& rect, const UiMask* mask) {
  // The texture coordinates below divide by the image's size, so without one the image is
  // stretched whole.
  auto size = ImageSize(objectWorld().resources(), sprite);
  if (!size) {
    mesh.AddQuad(rect, color, {0.0f, 0.0f, 1.0f, 1.0f}, mask);
    return;
  }
  // With a multiplier of 2, a 40 pixel border takes 20 canvas units; zero or less counts as 1,
  // which keeps the division valid.
  float perUnit = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
  // Borders wider than the rectangle shrink together so that the corners still meet
  glm::vec2 lowBorder = glm::vec2(border.x, border.y) / perUnit;
  glm::vec2 highBorder = glm::vec2(border.z, border.w) / perUnit;
  glm::vec2 extent(rect.width, rect.height);
  glm::vec2 total = lowBorder + highBorder;
  for (int axis = 0; axis < 2; ++axis) {
    if (total[axis] > extent[axis] && total[axis] > 0.0f) {
      // Borders of 30 and 50 on a width of 40 shrink by 0.5 to 15 and 25, which leaves a middle
      // column of no width.
      float shrink = extent[axis] / total[axis];
      lowBorder[axis] *= shrink;
      highBorder[axis] *= shrink;
    }
  }
  // The cell edges use the shrunk borders while the texture coordinates use the full ones, so a
  // squeezed corner still shows its whole piece of the image.
  const float xs[4] = {rect.x, rect.x + lowBorder.x, rect.x + rect.width - highBorder.x,
                       rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + lowBorder.y, rect.y + rect.height - highBorder.y,
                       rect.y + rect.height};
  // Texture rows count from the top of the image file
  const float us[4] = {0.0f, border.x / size->x, 1.0f - border.z / size->x, 1.0f};
  const float vs[4] = {1.0f, 1.0f - border.y / size->y, border.w / size->y, 0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
      Rect uv{us[column], vs[row], us[column + 1] - us[column], vs[row + 1] - vs[row]};
      // The mask spans the whole rectangle, not the cell, so rounding follows the image's outer
      // corners.
      mesh.AddQuad(cell, color, uv, mask);
    }
  }
}

}  // namespace engine
