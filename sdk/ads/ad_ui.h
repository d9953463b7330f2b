// Small builders for the network's own UI: the ads are drawn by the network, not authored by
// the game, so their objects are made in code.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"

namespace sdk::ad_ui {

// An element spanning its anchors, inset by the offsets (canvas units)
engine::GameObject& Element(engine::GameObject& parent, std::string name, glm::vec2 anchorMin,
                            glm::vec2 anchorMax, glm::vec2 offsetMin = glm::vec2(0.0f),
                            glm::vec2 offsetMax = glm::vec2(0.0f));
engine::UIImage& Fill(engine::GameObject& object, glm::vec4 color, float cornerRadius = 0.0f,
                      bool raycastTarget = false);
engine::Text& Label(engine::GameObject& object, std::string text, float fontSize, glm::vec4 color,
                    std::string font = "Lato-Black");

}  // namespace sdk::ad_ui
