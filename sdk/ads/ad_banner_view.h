// The banner as drawn: a full-width strip at the bottom centre of the screen on its background
// colour, with the network's one-line house ad. Created hidden.
#pragma once

#include <glm/vec4.hpp>
#include <optional>
#include <string>

#include "engine/base/rect.h"
#include "engine/scene/object.h"
#include "engine/ui/ui_image.h"

namespace sdk {

class AdBannerView {
 public:
  AdBannerView(engine::GameObject& canvas, float height, const std::string& text);

  void SetBackground(glm::vec4 color);
  void SetVisible(bool visible);
  bool IsVisible() const;
  // Screen pixels, y down, while it is shown
  std::optional<engine::Rect> ScreenRect() const;

 private:
  engine::Ref<engine::GameObject> root_;
  engine::Ref<engine::UIImage> background_;
};

}  // namespace sdk
