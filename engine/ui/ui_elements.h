// The graphics of the active canvases in drawing order, which is also the order presses look
// at them from the back: canvases by sorting order (ties in creation order), then each canvas's
// subtree with parents before children and earlier siblings first. Later ones are on top.
#pragma once

#include <vector>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;
class ObjectWorld;

struct UiElement {
  Graphic* graphic = nullptr;
  UiLayout layout;
  GroupEffect group;
};

std::vector<UiElement> CollectUiElements(const ObjectWorld& world);
// Whether the graphic takes presses at all (images do unless told not to; labels do not)
bool IsRaycastTarget(const Graphic& graphic);

}  // namespace engine
