// What the UI renderer draws in a frame, built without GL: the canvases' graphics in drawing
// order (tinted by their controls' states and faded by their canvas groups), then the held
// joysticks, as runs of vertices in screen pixels (y down) that share a texture.
#pragma once

#include <vector>

#include "engine/ui/ui_mesh.h"

namespace engine {

class ObjectWorld;

struct UiBatch {
  UiTexture texture;
  std::vector<UiVertex> vertices;
};

std::vector<UiBatch> BuildUiDrawList(const ObjectWorld& world);

}  // namespace engine
