// The renderer of a headless run: draws nothing and opens nothing, but keeps a screen size so
// that cameras and pointer input work the same as in a window.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

class NullRenderer : public Renderer {
 public:
  explicit NullRenderer(glm::ivec2 screenSize = DefaultScreenSize()) : screenSize_(screenSize) {}

  void SetScreenSize(glm::ivec2 size) { screenSize_ = size; }

  void Render(ObjectWorld&) override {}
  glm::ivec2 ScreenSize() const override { return screenSize_; }
  // Always false: a headless run has no image
  bool SaveScreenshot(const std::filesystem::path& path) override;

 private:
  glm::ivec2 screenSize_;
};

}  // namespace engine
