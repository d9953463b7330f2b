// One beam of a laser gate: a two-point line whose texture steps through the rows of a strip.
#pragma once

#include <glm/vec3.hpp>

#include "engine/render/line_renderer.h"
#include "engine/scene/coroutine.h"

class LaserLine : public engine::Component {
 public:
  // Seconds between texture rows, and the strip's rows
  static constexpr float kStep = 0.03f;
  static constexpr int kRows = 5;
  static constexpr float kRowHeight = 0.2f;

  engine::Ref<engine::LineRenderer> Line;

  void Start() override;
  // World positions of the beam's two ends
  void SetLine(glm::vec3 start, glm::vec3 end);

  template <class V>
  void Reflect(V& v) {
    v("Line", Line);
  }

 private:
  engine::Routine AnimateTexture();
};
