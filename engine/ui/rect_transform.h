// The rectangle of a UI element: anchors in its parent's rectangle, a pivot, an anchored
// position and a size delta, all in canvas units with y up. The object's Transform scale applies
// around the pivot; the Transform's position and rotation play no part on the canvas.
#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "engine/base/rect.h"
#include "engine/scene/component.h"

namespace engine {

class Canvas;

// Maps a point of an element's own space (canvas units from its pivot) onto its canvas
struct UiSpace {
  glm::vec2 origin{0.0f};
  glm::vec2 scale{1.0f};

  glm::vec2 ToCanvas(glm::vec2 local) const { return origin + scale * local; }
  Rect ToCanvas(const Rect& local) const;
};

// Where an element is: its own rectangle (from its pivot) and how its space maps onto the canvas
struct UiLayout {
  // The root canvas; null for an object on no canvas, which is laid out on the bare screen
  Canvas* canvas = nullptr;
  Rect rect;
  UiSpace space;

  Rect canvasRect() const { return space.ToCanvas(rect); }
};

class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f};

  // Own rectangle relative to the pivot, unscaled
  Rect rect() const;
  // On the canvas, with the scales of this object and its ancestors
  Rect canvasRect() const;
  UiLayout layout() const;
  // A screen point (pixels, y down) in this element's own space; nullopt off any canvas or
  // when the element is scaled to nothing
  std::optional<glm::vec2> ScreenPointToLocal(glm::vec2 screenPoint) const;
  bool ContainsScreenPoint(glm::vec2 screenPoint) const;

  // The lower-left and upper-right corners' distances from their anchors
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  void SetOffsets(glm::vec2 min, glm::vec2 max);

  // Any object's layout: a root canvas covers the screen, a RectTransform places its object in
  // the parent's rectangle, and an object without one fills its parent's
  static UiLayout LayoutOf(const GameObject& object);
  // The same for a child whose parent's layout is known
  static UiLayout ChildLayout(const UiLayout& parent, const GameObject& child);

  template <class V>
  void Reflect(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }
};

}  // namespace engine
