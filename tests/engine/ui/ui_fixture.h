// A headless world with a 540x960 screen and a canvas scaled from 1080x1920, so one canvas
// unit is half a pixel, and a helper that places UI elements on it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/render/null_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"

namespace engine {

class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    world_.SetRenderer(&screen_);
    GameObject& root = world_.CreateGameObject("Canvas");
    canvas_ = &root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
  }

  // A fixed-size element centred on a point of its parent (canvas units from the lower-left)
  GameObject& Element(const std::string& name, glm::vec2 center, glm::vec2 size,
                      Transform* parent = nullptr) {
    GameObject& object = world_.CreateGameObject(name, parent ? parent : &canvas_->transform());
    auto& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0.0f, 0.0f};
    rect.anchoredPosition = center;
    rect.sizeDelta = size;
    return object;
  }

  // The screen pixel at the centre of an element
  static glm::vec2 ScreenCenter(const GameObject& object) {
    UiLayout layout = RectTransform::LayoutOf(object);
    Rect rect = layout.canvasRect();
    return layout.canvas->CanvasToScreen({rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f});
  }

  NullRenderer screen_{{540, 960}};
  World world_;
  Canvas* canvas_ = nullptr;
};

}  // namespace engine
