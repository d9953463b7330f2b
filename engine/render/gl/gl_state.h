// The GL state the renderer changes between draws, kept here so that a bind that would change
// nothing is never sent, and counted for --stats. Everything the backend draws goes through it.
#pragma once

#include "engine/render/render_stats.h"

namespace engine {

class GlState {
 public:
  // Forgets what is bound (others may have changed it) and starts the frame's counts afresh
  void BeginFrame();
  const RenderStats& stats() const { return stats_; }

  void UseProgram(unsigned program);
  // Binds a 2D texture to the unit, leaving that unit active
  void BindTexture(int unit, unsigned texture);
  void BindVertexArray(unsigned vertexArray);
  void SetBlend(bool enabled);

  void DrawElements(int indexCount, int instances);
  void DrawArrays(int first, int vertexCount);

 private:
  static constexpr int kUnits = 3;
  static constexpr unsigned kUnknown = ~0u;

  RenderStats stats_;
  unsigned program_ = kUnknown;
  unsigned textures_[kUnits] = {kUnknown, kUnknown, kUnknown};
  int activeUnit_ = -1;
  unsigned vertexArray_ = kUnknown;
  int blend_ = -1;
};

}  // namespace engine
