/*
 * Works out where an object's rectangle lies on its canvas by climbing the Transform parents to a
 * root canvas, or to the bare screen if there is none, then placing each level in the one above on
 * the way back. Nothing is cached here, so each query repeats the climb; code walking down a tree
 * can hand a known parent layout to ChildLayout instead. Screen points go the other way: into
 * canvas units first, then into the element's own space.
 */
#include "engine/ui/rect_transform.h"

#include <glm/common.hpp>

#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/object_world.h"
#include "engine/ui/canvas.h"

namespace engine {

Rect UiSpace::ToCanvas(const Rect& local) const {
  glm::vec2 a = ToCanvas(glm::vec2(local.x, local.y));
  glm::vec2 b = ToCanvas(glm::vec2(local.x + local.width, local.y + local.height));
  // A mirroring scale swaps the corners
  glm::vec2 low = glm::min(a, b), high = glm::max(a, b);
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

Rect RectTransform::rect() const {
  return layout().rect;
}

Rect RectTransform::canvasRect() const {
  return layout().canvasRect();
}

UiLayout RectTransform::layout() const {
  return LayoutOf(gameObject());
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocal(glm::vec2 screenPoint) const {
  UiLayout placed = layout();
  if (!placed.canvas || placed.space.scale.x == 0.0f || placed.space.scale.y == 0.0f) {
    return std::nullopt;
  }
  glm::vec2 canvasPoint = placed.canvas->ScreenToCanvas(screenPoint);
  return (canvasPoint - placed.space.origin) / placed.space.scale;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  auto local = ScreenPointToLocal(screenPoint);
  if (!local) return false;
  Rect own = rect();
  // Edges count as inside, so a point on the border shared by two touching elements is in both.
  return local->x >= own.x && local->x <= own.x + own.width && local->y >= own.y &&
         local->y <= own.y + own.height;
}

void RectTransform::SetOffsets(glm::vec2 min, glm::vec2 max) {
  sizeDelta = max - min;
  // Solves offsetMin for the position, so the size delta must be set first: min 10, max -10 and
  // pivot 0.5 give a delta of -20 and a position of 10 - 10 = 0.
  anchoredPosition = min + sizeDelta * pivot;
}

UiLayout RectTransform::LayoutOf(const GameObject& object) {
  if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    return canvas->layout();
  }
  if (const Transform* parent = object.transform().parent()) {
    return ChildLayout(LayoutOf(*parent->gameObject()), object);
  }
  // Off any canvas the parent rectangle is the bare screen, one unit a pixel
  glm::vec2 screen = Renderer::ScreenSizeOf(object.objectWorld());
  UiLayout bare;
  bare.rect = {0.0f, 0.0f, screen.x, screen.y};
  return ChildLayout(bare, object);
}

UiLayout RectTransform::ChildLayout(const UiLayout& parent, const GameObject& child) {
  if (Canvas* canvas = child.GetComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
    return canvas->layout();
  }
  // These defaults serve an object without a RectTransform: full-span anchors and no delta give it
  // the parent's size.
  glm::vec2 anchorMin(0.0f), anchorMax(1.0f), pivot(0.5f), position(0.0f), delta(0.0f);
  if (const auto* own = child.GetComponent<RectTransform>()) {
    anchorMin = own->anchorMin;
    anchorMax = own->anchorMax;
    pivot = own->pivot;
    position = own->anchoredPosition;
    delta = own->sizeDelta;
  }
  glm::vec2 parentMin(parent.rect.x, parent.rect.y);
  glm::vec2 parentSize(parent.rect.width, parent.rect.height);
  // A parent 200 wide, anchors 0.25 and 0.75 and a delta of 20 give 200 * 0.5 + 20 = 120.
  glm::vec2 size = parentSize * (anchorMax - anchorMin) + delta;
  // The anchored position counts from the point between the anchors that the pivot picks
  glm::vec2 pivotPoint =
      parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot) + position;
  UiLayout placed;
  placed.canvas = parent.canvas;
  placed.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  // The pivot point is in the parent's space, so the parent's scale moves it but the child's own
  // does not; the pivot stays put while the child scales.
  placed.space.origin = parent.space.ToCanvas(pivotPoint);
  placed.space.scale = parent.space.scale * glm::vec2(child.transform().localScale());
  return placed;
}

}  // namespace engine
