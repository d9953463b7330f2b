#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/base/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gl/gl_shader_sources.h"
#include "engine/render/light.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/object_world.h"
#include "engine/scene/transform.h"
#include "engine/ui/ui_draw_list.h"

namespace engine {
namespace {

// Shown where there is no camera
const glm::vec4 kBackdrop{0.094f, 0.11f, 0.17f, 1.0f};
// Ambient light from above and below, so faces turned away from the light keep their shape
const glm::vec3 kSkyAmbient{0.42f, 0.45f, 0.52f};
const glm::vec3 kGroundAmbient{0.22f, 0.2f, 0.2f};

// Mirrored objects wind their triangles the other way round
void SetFrontFace(const glm::mat4& model) {
  glFrontFace(glm::determinant(glm::mat3(model)) < 0.0f ? GL_CCW : GL_CW);
}

// A line's material tints its colour
glm::vec4 LineColor(const LineRenderer& line) {
  return line.material ? line.color * line.material->color : line.color;
}

bool IsTransparent(const LineRenderer& line) {
  return LineColor(line).a < 1.0f || (line.material && line.material->transparent);
}

bool CastsShadow(const MeshRenderer& renderer) {
  if (!renderer.castShadows) return false;
  if (renderer.materials.empty()) return true;
  return std::any_of(renderer.materials.begin(), renderer.materials.end(),
                     [](const Material* material) { return !material || !material->transparent; });
}

}  // namespace

GlRenderer::GlRenderer(Window& window) : window_(window) {
  if (!window.isOpen()) {
    Log::Error("The GL renderer needs an open window");
    return;
  }
  Log::Info(fmt::format("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  ok_ =
      meshProgram_.Build("mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment) &&
      depthProgram_.Build("depth", gl_shaders::kDepthVertex, gl_shaders::kDepthFragment) &&
      dynamicProgram_.Build("dynamic", gl_shaders::kDynamicVertex, gl_shaders::kDynamicFragment) &&
      shadowMap_.Create() && ui_.Create();
  if (!ok_) return;
  textures_.Create();
  dynamic_.Create();
  meshProgram_.Use();
  meshProgram_.Set("uTexture", 0);
  meshProgram_.Set("uShadowMap", 1);
  meshProgram_.Set("uShadowTexel", glm::vec2(1.0f / GlShadowMap::kSize));
  meshProgram_.Set("uSkyColor", kSkyAmbient);
  meshProgram_.Set("uGroundColor", kGroundAmbient);
}

glm::ivec2 GlRenderer::ScreenSize() const {
  return window_.DrawableSize();
}

void GlRenderer::Render(ObjectWorld& world) {
  if (!ok_) return;
  ++frame_;
  glm::ivec2 size = ScreenSize();
  // A minimised window has nothing to draw into
  if (size.x <= 0 || size.y <= 0 || !target_.Resize(size)) return;
  std::vector<Camera*> cameras = Camera::DrawOrder(world);
  target_.Bind();
  glm::vec4 background = cameras.empty() ? kBackdrop : cameras.front()->backgroundColor;
  glClearColor(background.r, background.g, background.b, background.a);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (size_t i = 0; i < cameras.size(); ++i) {
    const Camera& camera = *cameras[i];
    if (i > 0) {
      target_.Bind();
      glDepthMask(GL_TRUE);
      GLbitfield clear = GL_DEPTH_BUFFER_BIT;
      if (camera.clearFlags == CameraClearFlags::SolidColor) {
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b,
                     camera.backgroundColor.a);
        clear |= GL_COLOR_BUFFER_BIT;
      }
      glClear(clear);
    }
    DrawScene(world, camera);
  }
  target_.Bind();
  ui_.Draw(BuildUiDrawList(world), size, textures_, world.resources());
  target_.BlitToWindow();
  hasFrame_ = true;
  meshes_.Sweep(frame_);
}

void GlRenderer::DrawScene(ObjectWorld& world, const Camera& camera) {
  View view;
  view.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  view.eye = camera.transform().position();
  view.forward = camera.transform().forward();
  view.right = camera.transform().right();
  view.up = camera.transform().up();
  view.orthographic = camera.orthographic;

  std::vector<MeshRenderer*> renderers;
  for (MeshRenderer* renderer : world.FindObjectsOfType<MeshRenderer>()) {
    if (renderer->enabled() && renderer->mesh() && camera.Sees(renderer->gameObject().layer())) {
      renderers.push_back(renderer);
    }
  }
  Light* light = nullptr;
  for (Light* candidate : world.FindObjectsOfType<Light>()) {
    if (candidate->enabled()) {
      light = candidate;
      break;
    }
  }
  glm::vec3 lightForward = light ? light->transform().forward() : glm::vec3(0.0f, -1.0f, 0.0f);
  view.shadows = light && light->shadows && light->shadowStrength > 0.0f;
  glm::mat4 lightViewProjection(1.0f);
  if (view.shadows) {
    lightViewProjection = GlShadowMap::Fit(camera, lightForward);
    ShadowPass(renderers, lightViewProjection);
  }

  target_.Bind();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  meshProgram_.Use();
  meshProgram_.Set("uViewProjection", view.viewProjection);
  meshProgram_.Set("uLightViewProjection", lightViewProjection);
  // About one and a half shadow texels, measured from the light's projection
  float texelsPerUnit = glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0],
                                              lightViewProjection[2][0])) *
                        GlShadowMap::kSize * 0.5f;
  meshProgram_.Set("uNormalOffset", view.shadows ? 1.5f / texelsPerUnit : 0.0f);
  meshProgram_.Set("uLightDirection", -lightForward);
  meshProgram_.Set("uLightColor",
                   light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.0f));
  meshProgram_.Set("uShadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());

  // Transparent pieces wait to be drawn back to front over everything opaque
  struct Transparent {
    float depth = 0.0f;
    const MeshRenderer* renderer = nullptr;
    const GpuMesh* mesh = nullptr;
    const Material* material = nullptr;
    std::vector<DynamicVertex> triangles;
    bool round = false;
  };
  std::vector<Transparent> transparent;
  auto depthOf = [&view](glm::vec3 point) { return glm::dot(point - view.eye, view.forward); };

  for (MeshRenderer* renderer : renderers) {
    const GpuMesh* mesh = meshes_.Get(*renderer->mesh(), frame_);
    if (!mesh || mesh->indexCount == 0) continue;
    size_t slots = std::max<size_t>(1, renderer->materials.size());
    for (size_t slot = 0; slot < slots; ++slot) {
      const Material* material =
          slot < renderer->materials.size() ? renderer->materials[slot] : nullptr;
      if (material && material->transparent) {
        Transparent& item = transparent.emplace_back();
        item.depth = depthOf(renderer->bounds().center);
        item.renderer = renderer;
        item.mesh = mesh;
        item.material = material;
      } else {
        DrawMesh(world, *renderer, *mesh, material, view.shadows);
      }
    }
  }

  // Plain opaque lines share one draw; a textured line needs its own
  std::vector<DynamicVertex> opaqueLines;
  std::vector<Transparent> texturedLines;
  for (LineRenderer* line : world.FindObjectsOfType<LineRenderer>()) {
    if (!line->enabled() || !camera.Sees(line->gameObject().layer())) continue;
    const Material* material = line->material;
    const bool textured = material && !material->texture.empty();
    if (!IsTransparent(*line) && !textured) {
      AddLine(*line, view, opaqueLines);
      continue;
    }
    Transparent& item =
        IsTransparent(*line) ? transparent.emplace_back() : texturedLines.emplace_back();
    item.depth = depthOf(line->transform().position());
    item.material = material;
    AddLine(*line, view, item.triangles);
  }
  glDisable(GL_CULL_FACE);
  DrawDynamic(world, opaqueLines, view.viewProjection, false, nullptr);
  for (const Transparent& item : texturedLines) {
    DrawDynamic(world, item.triangles, view.viewProjection, false, item.material);
  }

  for (ParticleSystem* system : world.FindObjectsOfType<ParticleSystem>()) {
    if (!system->enabled() || system->particleCount() == 0 ||
        !camera.Sees(system->gameObject().layer())) {
      continue;
    }
    Transparent& item = transparent.emplace_back();
    item.depth = depthOf(system->transform().position());
    item.round = true;
    AddParticles(*system, view, item.triangles);
  }

  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const Transparent& a, const Transparent& b) { return a.depth > b.depth; });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (const Transparent& item : transparent) {
    if (item.renderer) {
      glEnable(GL_CULL_FACE);
      meshProgram_.Use();
      DrawMesh(world, *item.renderer, *item.mesh, item.material, view.shadows);
    } else {
      glDisable(GL_CULL_FACE);
      DrawDynamic(world, item.triangles, view.viewProjection, item.round, item.material);
    }
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CW);
}

void GlRenderer::ShadowPass(const std::vector<MeshRenderer*>& renderers,
                            const glm::mat4& lightViewProjection) {
  shadowMap_.BeginPass();
  depthProgram_.Use();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Slope-scaled offset against shadow acne on surfaces facing the light at a grazing angle
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  for (MeshRenderer* renderer : renderers) {
    if (!CastsShadow(*renderer)) continue;
    const GpuMesh* mesh = meshes_.Get(*renderer->mesh(), frame_);
    if (!mesh || mesh->indexCount == 0) continue;
    const glm::mat4& model = renderer->transform().localToWorldMatrix();
    depthProgram_.Set("uModelLightViewProjection", lightViewProjection * model);
    SetFrontFace(model);
    glBindVertexArray(mesh->vertexArray);
    glDrawElements(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFrontFace(GL_CW);
}

void GlRenderer::DrawMesh(ObjectWorld& world, const MeshRenderer& renderer, const GpuMesh& mesh,
                          const Material* material, bool shadows) {
  const Material& look = material ? *material : plainMaterial_;
  const glm::mat4& model = renderer.transform().localToWorldMatrix();
  meshProgram_.Set("uModel", model);
  meshProgram_.Set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
  meshProgram_.Set("uColor", look.color);
  meshProgram_.Set("uLit", look.lit);
  meshProgram_.Set("uTextureOffset", look.textureOffset);
  meshProgram_.Set("uTextureScale", look.textureScale);
  meshProgram_.Set("uShadows", shadows && renderer.receiveShadows);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.Get(look.texture, world.resources()));
  SetFrontFace(model);
  glBindVertexArray(mesh.vertexArray);
  glDrawElements(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

void GlRenderer::DrawDynamic(ObjectWorld& world, const std::vector<DynamicVertex>& triangles,
                             const glm::mat4& viewProjection, bool round,
                             const Material* material) {
  if (triangles.empty()) return;
  dynamicProgram_.Use();
  dynamicProgram_.Set("uViewProjection", viewProjection);
  dynamicProgram_.Set("uRound", round);
  const Material& look = material ? *material : plainMaterial_;
  dynamicProgram_.Set("uTextureOffset", look.textureOffset);
  dynamicProgram_.Set("uTextureScale", look.textureScale);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.Get(look.texture, world.resources()));
  dynamic_.Draw(triangles);
}

void GlRenderer::AddLine(const LineRenderer& line, const View& view,
                         std::vector<DynamicVertex>& out) {
  std::vector<glm::vec3> points = line.WorldPositions();
  if (points.size() < 2 || line.width <= 0.0f) return;
  const size_t last = points.size() - 1;
  std::vector<glm::vec3> left(points.size()), right(points.size());
  for (size_t i = 0; i <= last; ++i) {
    glm::vec3 tangent = points[std::min(i + 1, last)] - points[i == 0 ? 0 : i - 1];
    glm::vec3 towardsEye = view.orthographic ? -view.forward : view.eye - points[i];
    // The ribbon spreads across the line as seen from the camera
    glm::vec3 side = glm::cross(tangent, towardsEye);
    float length = glm::length(side);
    side = length > 1e-6f ? side / length : view.right;
    left[i] = points[i] - side * (line.width * 0.5f);
    right[i] = points[i] + side * (line.width * 0.5f);
  }
  // u runs along the whole line, v across the ribbon
  std::vector<float> along(points.size(), 0.0f);
  for (size_t i = 1; i <= last; ++i)
    along[i] = along[i - 1] + glm::distance(points[i - 1], points[i]);
  const float total = along[last] > 0.0f ? along[last] : 1.0f;
  const glm::vec4 color = LineColor(line);
  for (size_t i = 0; i < last; ++i) {
    const glm::vec3 corners[4] = {left[i], right[i], right[i + 1], left[i + 1]};
    const float u0 = along[i] / total;
    const float u1 = along[i + 1] / total;
    const glm::vec2 uvs[4] = {{u0, 0.0f}, {u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}};
    GlDynamicGeometry::AddQuad(out, corners, uvs, color);
  }
}

void GlRenderer::AddParticles(const ParticleSystem& system, const View& view,
                              std::vector<DynamicVertex>& out) {
  std::vector<const Particle*> sorted;
  sorted.reserve(system.particles().size());
  for (const Particle& particle : system.particles()) sorted.push_back(&particle);
  auto depth = [&view](const Particle* p) {
    return glm::dot(p->position - view.eye, view.forward);
  };
  std::sort(sorted.begin(), sorted.end(),
            [&depth](const Particle* a, const Particle* b) { return depth(a) > depth(b); });
  for (const Particle* particle : sorted) {
    glm::vec3 across = view.right * (particle->size * 0.5f);
    glm::vec3 upwards = view.up * (particle->size * 0.5f);
    glm::vec4 color = particle->color;
    if (system.fadeOut) color.a *= 1.0f - particle->age / particle->lifetime;
    const glm::vec3 corners[4] = {
        particle->position - across - upwards, particle->position + across - upwards,
        particle->position + across + upwards, particle->position - across + upwards};
    GlDynamicGeometry::AddQuad(out, corners, color);
  }
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  if (!hasFrame_) {
    Log::Error(
        fmt::format("Cannot save the screenshot {}: nothing has been drawn yet", path.string()));
    return false;
  }
  return target_.Read().SavePng(path);
}

}  // namespace engine
