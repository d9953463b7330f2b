// Draws the world into a window with OpenGL 3.3: each active camera's view, in order of depth,
// of the mesh renderers on the layers it sees (lit or unlit, coloured, textured, transparent
// ones blended back to front), the first active directional light with a soft shadow, line
// ribbons, particles, then the UI canvases and the held joysticks over them.
#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/render/gl/gl_dynamic_geometry.h"
#include "engine/render/gl/gl_frame_target.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_shadow_map.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class Window;

class GlRenderer : public Renderer {
 public:
  // Needs the window open, its GL context current; check ok() before use
  explicit GlRenderer(Window& window);
  bool ok() const { return ok_; }

  void Render(ObjectWorld& world) override;
  glm::ivec2 ScreenSize() const override;
  bool SaveScreenshot(const std::filesystem::path& path) override;

 private:
  // What the frame's draws share: the camera's view and whether shadows are on
  struct View {
    glm::mat4 viewProjection{1.0f};
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    bool orthographic = false;
    bool shadows = false;
  };

  void DrawScene(ObjectWorld& world, const Camera& camera);
  void ShadowPass(const std::vector<MeshRenderer*>& renderers,
                  const glm::mat4& lightViewProjection);
  void DrawMesh(ObjectWorld& world, const MeshRenderer& renderer, const GpuMesh& mesh,
                const Material* material, bool shadows);
  // `material` textures the triangles (lines); null draws their vertex colours only
  void DrawDynamic(ObjectWorld& world, const std::vector<DynamicVertex>& triangles,
                   const glm::mat4& viewProjection, bool round, const Material* material);
  static void AddLine(const LineRenderer& line, const View& view, std::vector<DynamicVertex>& out);
  static void AddParticles(const ParticleSystem& system, const View& view,
                           std::vector<DynamicVertex>& out);

  Window& window_;
  bool ok_ = false;
  bool hasFrame_ = false;
  long long frame_ = 0;
  GlProgram meshProgram_;
  GlProgram depthProgram_;
  GlProgram dynamicProgram_;
  GlMeshCache meshes_;
  GlTextureCache textures_;
  GlShadowMap shadowMap_;
  GlFrameTarget target_;
  GlDynamicGeometry dynamic_;
  GlUiRenderer ui_;
  // Drawn for empty or missing material slots
  Material plainMaterial_;
};

}  // namespace engine
