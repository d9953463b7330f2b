// What one drawn frame cost the GPU: draw calls, the state changes between them and the
// triangles they drew. A renderer without a GPU reports zeros.
#pragma once

namespace engine {

struct RenderStats {
  long long drawCalls = 0;
  // Shader programs, textures and vertex arrays bound, blending switched, each only when it
  // actually changed
  long long programBinds = 0;
  long long textureBinds = 0;
  long long vertexArrayBinds = 0;
  long long blendChanges = 0;
  long long triangles = 0;

  long long stateChanges() const {
    return programBinds + textureBinds + vertexArrayBinds + blendChanges;
  }
};

}  // namespace engine
