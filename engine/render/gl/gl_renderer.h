// Draws the world into a window with OpenGL 3.3 (within what GLES 3 / WebGL2 also offer): each
// active camera's view, in order of depth, of the mesh renderers on the layers it sees (lit or
// unlit, coloured, textured, transparent ones blended back to front), the first active
// directional light with a soft shadow, line ribbons, particles, then the UI canvases and the
// held joysticks over them. Opaque meshes that share a mesh and a texture are drawn as one
// instanced draw; what the camera cannot see, and casters whose shadow it cannot see, are left
// out; the shadow map is drawn again only when its casters or the light moved.
#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <vector>

#include "engine/base/bounds.h"
#include "engine/render/gl/gl_dynamic_geometry.h"
#include "engine/render/gl/gl_frame_target.h"
#include "engine/render/gl/gl_mesh_batch.h"
#include "engine/render/gl/gl_mesh_cache.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/gl/gl_shadow_map.h"
#include "engine/render/gl/gl_state.h"
#include "engine/render/gl/gl_stream_buffer.h"
#include "engine/render/gl/gl_texture_cache.h"
#include "engine/render/gl/gl_ui_renderer.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

namespace engine {

class Camera;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
struct Particle;
class Window;

class GlRenderer : public Renderer {
 public:
  // Needs the window open, its GL context current; check ok() before use
  explicit GlRenderer(Window& window);
  bool ok() const { return ok_; }

  void Render(ObjectWorld& world) override;
  glm::ivec2 ScreenSize() const override;
  bool SaveScreenshot(const std::filesystem::path& path) override;
  RenderStats LastFrameStats() const override { return stats_; }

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
  struct Visible {
    MeshRenderer* renderer = nullptr;
    const GpuMesh* mesh = nullptr;
    Bounds bounds;
  };
  // Transparent pieces wait to be drawn back to front over everything opaque: a mesh's
  // instance, or a range of the frame's dynamic vertices
  struct Transparent {
    float depth = 0.0f;
    GlMeshBatch::Draw mesh;
    bool isMesh = false;
    int first = 0;
    int count = 0;
    bool round = false;
    const Material* material = nullptr;
    int order = 0;
  };

  void DrawScene(ObjectWorld& world, const Camera& camera);
  void Collect(ObjectWorld& world, const Camera& camera, const View& view,
               const glm::mat4& lightViewProjection, glm::vec3 lightForward);
  void CollectLinesAndParticles(ObjectWorld& world, const Camera& camera, const View& view);
  // Shadow casters, opaque groups and transparent meshes in one instance upload
  void UploadInstances();
  void ShadowPass();
  void DrawGroups(std::span<const GlMeshBatch::Group> groups);
  void DrawTransparent(ObjectWorld& world, const View& view);
  void UseDynamicProgram(ObjectWorld& world, const View& view, bool round,
                         const Material* material);
  void AddLine(const LineRenderer& line, const View& view);
  void AddParticles(const ParticleSystem& system, const View& view);

  Window& window_;
  bool ok_ = false;
  bool hasFrame_ = false;
  long long frame_ = 0;
  GlState state_;
  RenderStats stats_;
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

  // The frame's working lists, kept so that a steady frame allocates nothing
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> renderers_;
  std::vector<LineRenderer*> lines_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Visible> visible_;
  GlMeshBatch shadowCasters_;
  GlMeshBatch opaque_;
  std::vector<Transparent> transparent_;
  std::vector<MeshInstance> instances_;
  GlStreamBuffer instanceBuffer_;
  std::vector<DynamicVertex> dynamicVertices_;
  int opaqueLinesFirst_ = 0;
  int opaqueLinesCount_ = 0;
  std::vector<Transparent> texturedLines_;
  std::vector<glm::vec3> linePoints_;
  std::vector<glm::vec3> lineLeft_;
  std::vector<glm::vec3> lineRight_;
  std::vector<float> lineAlong_;
  std::vector<const Particle*> sortedParticles_;
  // A digest of this frame's shadow casters and light, for the shadow map to compare
  uint64_t shadowContents_ = 0;
};

}  // namespace engine
