/*
 * Draws the world with GL: each camera's scene goes into an offscreen target, the UI goes on top
 * once, and the result is copied to the window. For each camera DrawScene sorts what is visible
 * into shadow casters, opaque groups and a back-to-front transparent list, uploads the instances
 * and the CPU-built vertices, then draws shadows, opaque and transparent parts in that order. The
 * lists are members refilled for each camera, so memory is reused and their contents hold only for
 * the camera being drawn.
 */
#include "engine/render/gl/gl_renderer.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/base/log.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/frustum.h"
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
// The shadow filter's taps, see the mesh fragment shader
constexpr int kShadowTaps = 25;
// Below this steepness a shadow's reach along the ground is not bounded
constexpr float kSteepestGrazingLight = 0.05f;

// Clockwise triangles count as front faces; a mirroring transform turns them round, so the test is
// turned too, or back-face culling would drop the visible side.
void SetFrontFace(bool mirrored) {
  glFrontFace(mirrored ? GL_CCW : GL_CW);
}

bool Mirrored(const glm::mat4& model) {
  // The sign tells an odd number of flipped axes from an even one: scale (-1, 1, 1) has
  // determinant -1 and counts as mirrored, (-1, -1, 1) has 1 and does not.
  return glm::determinant(glm::mat3(model)) < 0.0f;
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
  // One opaque slot is enough for the whole mesh to cast; a null slot counts as opaque, just as
  // Collect draws it.
  return std::any_of(renderer.materials.begin(), renderer.materials.end(),
                     [](const Material* material) { return !material || !material->transparent; });
}

// The box and everything its shadow can cover on the way down to `groundY`
Bounds ShadowVolume(const Bounds& box, glm::vec3 lightForward, float groundY) {
  // Distance along the light until the box's top is at the ground: a top at 5 over ground 0 with a
  // downward part of 0.5 gives 10. The light must point down, which the caller makes sure of
  // before asking.
  const float reach = std::max(0.0f, box.max().y - groundY) / -lightForward.y;
  const glm::vec3 end = box.center + lightForward * reach;
  const glm::vec3 low = glm::min(box.min(), end - box.extents);
  const glm::vec3 high = glm::max(box.max(), end + box.extents);
  return {(low + high) * 0.5f, (high - low) * 0.5f};
}

// FNV-1a over raw bytes, for telling whether the shadow casters changed
uint64_t Digest(uint64_t hash, const void* data, size_t bytes) {
  const auto* byte = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < bytes; ++i) hash = (hash ^ byte[i]) * 1099511628211ull;
  return hash;
}

}  // namespace

GlRenderer::GlRenderer(Window& window) : window_(window) {
  if (!window.isOpen()) {
    Log::Error("The GL renderer needs an open window");
    return;
  }
  Log::Info(fmt::format("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                        reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
  // The chain stops at the first failure, and Render does nothing while the flag is false.
  ok_ =
      meshProgram_.Build("mesh", gl_shaders::kMeshVertex, gl_shaders::kMeshFragment) &&
      depthProgram_.Build("depth", gl_shaders::kDepthVertex, gl_shaders::kDepthFragment) &&
      dynamicProgram_.Build("dynamic", gl_shaders::kDynamicVertex, gl_shaders::kDynamicFragment) &&
      shadowMap_.Create() && ui_.Create();
  if (!ok_) return;
  textures_.Create();
  dynamic_.Create();
  // The values below stay with the program object and do not change, so they are set once here and
  // not per frame.
  glUseProgram(meshProgram_.id());
  meshProgram_.Set("uTexture", 0);
  meshProgram_.Set("uShadowMap", GlShadowMap::kMapUnit);
  meshProgram_.Set("uShadowMask", GlShadowMap::kMaskUnit);
  meshProgram_.Set("uShadowTexel", glm::vec2(1.0f / GlShadowMap::kSize));
  meshProgram_.Set("uShadowTaps", kShadowTaps);
  meshProgram_.Set("uSkyColor", kSkyAmbient);
  meshProgram_.Set("uGroundColor", kGroundAmbient);
}

glm::ivec2 GlRenderer::ScreenSize() const {
  return window_.DrawableSize();
}

void GlRenderer::Render(ObjectWorld& world) {
  if (!ok_) return;
  ++frame_;
  state_.BeginFrame();
  glm::ivec2 size = ScreenSize();
  // A minimised window has nothing to draw into
  if (size.x <= 0 || size.y <= 0 || !target_.Resize(size)) return;
  Camera::DrawOrder(world, cameras_);
  target_.Bind();
  glm::vec4 background = cameras_.empty() ? kBackdrop : cameras_.front()->backgroundColor;
  glClearColor(background.r, background.g, background.b, background.a);
  // glClear leaves depth alone while depth writes are off, so they are switched on first.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (size_t i = 0; i < cameras_.size(); ++i) {
    const Camera& camera = *cameras_[i];
    if (i > 0) {
      target_.Bind();
      glDepthMask(GL_TRUE);
      // Each later camera starts with fresh depth, so its scene covers the earlier ones whatever
      // the distances; their colour stays unless this camera fills with its own.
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
  ui_.Draw(BuildUiDrawList(world), size, state_, textures_, world.resources());
  target_.BlitToWindow();
  hasFrame_ = true;
  stats_ = state_.stats();
  // Last, because the groups and lists built above hold plain pointers to the mesh copies.
  meshes_.Sweep(frame_);
}

// The order matters here. Collect empties the transparent list that CollectLinesAndParticles adds
// to and sorts, UploadInstances needs that sorted list, and ShadowPass draws from the instance
// buffer just filled. Opaque parts come before transparent ones so that their depth hides what
// lies behind them.
void GlRenderer::DrawScene(ObjectWorld& world, const Camera& camera) {
  View view;
  view.viewProjection = camera.projectionMatrix() * camera.viewMatrix();
  view.eye = camera.transform().position();
  view.forward = camera.transform().forward();
  view.right = camera.transform().right();
  view.up = camera.transform().up();
  view.orthographic = camera.orthographic;

  world.FindObjectsOfType(lights_);
  Light* light = nullptr;
  for (Light* candidate : lights_) {
    if (candidate->enabled()) {
      light = candidate;
      break;
    }
  }
  glm::vec3 lightForward = light ? light->transform().forward() : glm::vec3(0.0f, -1.0f, 0.0f);
  view.shadows = light && light->shadows && light->shadowStrength > 0.0f;
  glm::mat4 lightViewProjection(1.0f);
  if (view.shadows) lightViewProjection = GlShadowMap::Fit(camera, lightForward);

  Collect(world, camera, view, lightViewProjection, lightForward);
  CollectLinesAndParticles(world, camera, view);
  UploadInstances();
  dynamic_.Upload(dynamicVertices_);
  if (view.shadows) ShadowPass();

  target_.Bind();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  state_.SetBlend(false);
  state_.UseProgram(meshProgram_.id());
  meshProgram_.Set("uViewProjection", view.viewProjection);
  meshProgram_.Set("uLightViewProjection", lightViewProjection);
  // About one and a half shadow texels, measured from the light's projection
  float texelsPerUnit = glm::length(glm::vec3(lightViewProjection[0][0], lightViewProjection[1][0],
                                              lightViewProjection[2][0])) *
                        GlShadowMap::kSize * 0.5f;
  // The length of the projection's x row is clip units per world unit, and clip space is 2 wide,
  // hence the half. With a row length of 0.05 and a map 1000 texels wide this would be 25 texels
  // per unit and an offset of 0.06.
  meshProgram_.Set("uNormalOffset", view.shadows ? 1.5f / texelsPerUnit : 0.0f);
  meshProgram_.Set("uLightDirection", -lightForward);
  meshProgram_.Set("uLightColor",
                   light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.0f));
  meshProgram_.Set("uShadowStrength", light ? std::clamp(light->shadowStrength, 0.0f, 1.0f) : 0.0f);
  state_.BindTexture(GlShadowMap::kMapUnit, shadowMap_.texture());
  state_.BindTexture(GlShadowMap::kMaskUnit, shadowMap_.maskTexture());
  DrawGroups(opaque_.groups());

  // DrawGroups may have left either winding as the front; with culling off the ribbons are drawn
  // whichever it is.
  glDisable(GL_CULL_FACE);
  if (opaqueLinesCount_ > 0) {
    UseDynamicProgram(world, view, false, nullptr);
    dynamic_.Draw(state_, opaqueLinesFirst_, opaqueLinesCount_);
  }
  for (const Transparent& item : texturedLines_) {
    UseDynamicProgram(world, view, false, item.material);
    dynamic_.Draw(state_, item.first, item.count);
  }
  DrawTransparent(world, view);
  // DrawTransparent may end on a mirrored group, so the usual winding is put back for whatever
  // draws next.
  glFrontFace(GL_CW);
}

// Goes over the renderers twice: the first pass finds the lowest point of the drawable ones, which
// the second needs to tell how far shadows reach.
void GlRenderer::Collect(ObjectWorld& world, const Camera& camera, const View& view,
                         const glm::mat4& lightViewProjection, glm::vec3 lightForward) {
  world.FindObjectsOfType(renderers_);
  visible_.clear();
  float groundY = 0.0f;
  for (MeshRenderer* renderer : renderers_) {
    if (!renderer->enabled() || !renderer->mesh() || !camera.Sees(renderer->gameObject().layer())) {
      continue;
    }
    const GpuMesh* mesh = meshes_.Get(*renderer->mesh(), frame_, state_);
    if (!mesh || mesh->indexCount == 0) continue;
    const Bounds bounds = renderer->bounds();
    groundY = visible_.empty() ? bounds.min().y : std::min(groundY, bounds.min().y);
    visible_.push_back({renderer, mesh, bounds});
  }

  const Frustum cameraFrustum(view.viewProjection);
  const Frustum lightFrustum(lightViewProjection);
  // A light flatter than this would stretch the shadow volumes without bound or divide by zero, so
  // the camera test is then skipped and each caster in the light's frustum is kept.
  const bool boundedShadows = -lightForward.y > kSteepestGrazingLight;
  auto depthOf = [&view](glm::vec3 point) { return glm::dot(point - view.eye, view.forward); };
  shadowCasters_.Clear();
  opaque_.Clear();
  transparent_.clear();
  for (const Visible& item : visible_) {
    const MeshRenderer& renderer = *item.renderer;
    const glm::mat4& model = renderer.transform().localToWorldMatrix();
    const bool mirrored = Mirrored(model);
    if (view.shadows && CastsShadow(renderer) && lightFrustum.Intersects(item.bounds) &&
        (!boundedShadows ||
         cameraFrustum.Intersects(ShadowVolume(item.bounds, lightForward, groundY)))) {
      GlMeshBatch::Draw caster;
      const Mesh* proxy = renderer.mesh()->shadowProxy();
      const GpuMesh* proxyCopy = proxy ? meshes_.Get(*proxy, frame_, state_) : nullptr;
      // A proxy that cannot be drawn or is empty falls back to the mesh itself, so the shadow does
      // not vanish.
      caster.mesh = proxyCopy && proxyCopy->indexCount > 0 ? proxyCopy : item.mesh;
      caster.mirrored = mirrored;
      // Light and placement are both in this one matrix, so the digest of the records changes when
      // either moves.
      caster.instance.model = lightViewProjection * model;
      shadowCasters_.Add(caster);
    }
    // Comes after the shadow test, as an object out of sight may still throw a shadow into view.
    if (!cameraFrustum.Intersects(item.bounds)) continue;
    // The inverse transpose keeps normals at right angles to a surface under uneven scale: scale
    // (2, 1, 1) scales a normal's x by 0.5.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
    // Half the box's depth along the view: with forward (0.6, 0, 0.8) and extents (1, 1, 2) it is
    // 0.6 + 1.6 = 2.2, so a centre at depth 10 spans 7.8 to 12.2.
    const float reach = glm::dot(glm::abs(view.forward), item.bounds.extents);
    const float centerDepth = depthOf(item.bounds.center);
    // A renderer with no materials still gets one slot with the plain look; with several, each
    // slot draws the whole mesh again.
    const size_t slots = std::max<size_t>(1, renderer.materials.size());
    for (size_t slot = 0; slot < slots; ++slot) {
      const Material* material =
          slot < renderer.materials.size() ? renderer.materials[slot] : nullptr;
      const Material& look = material ? *material : plainMaterial_;
      GlMeshBatch::Draw draw;
      draw.mesh = item.mesh;
      draw.texture = textures_.Get(look.texture, world.resources());
      draw.mirrored = mirrored;
      draw.slot = static_cast<int>(slot);
      draw.nearDepth = centerDepth - reach;
      draw.farDepth = centerDepth + reach;
      draw.instance.model = model;
      draw.instance.normalMatrix = normalMatrix;
      draw.instance.color = look.color;
      draw.instance.uvTransform = glm::vec4(look.textureScale, look.textureOffset);
      draw.instance.flags =
          glm::vec2(look.lit ? 1.0f : 0.0f, view.shadows && renderer.receiveShadows ? 1.0f : 0.0f);
      if (material && material->transparent) {
        Transparent& waiting = transparent_.emplace_back();
        waiting.depth = centerDepth;
        waiting.isMesh = true;
        waiting.mesh = draw;
      } else {
        opaque_.Add(draw);
      }
    }
  }
}

void GlRenderer::CollectLinesAndParticles(ObjectWorld& world, const Camera& camera,
                                          const View& view) {
  auto depthOf = [&view](glm::vec3 point) { return glm::dot(point - view.eye, view.forward); };
  dynamicVertices_.clear();
  texturedLines_.clear();
  // Plain opaque lines share one draw; a textured line needs its own
  world.FindObjectsOfType(lines_);
  for (LineRenderer* line : lines_) {
    if (!line->enabled() || !camera.Sees(line->gameObject().layer())) continue;
    const Material* material = line->material;
    const bool textured = material && !material->texture.empty();
    // The second loop takes exactly the lines this one leaves out, which keeps the plain ones in
    // one unbroken range from 0.
    if (IsTransparent(*line) || textured) continue;
    AddLine(*line, view);
  }
  opaqueLinesFirst_ = 0;
  opaqueLinesCount_ = static_cast<int>(dynamicVertices_.size());
  for (LineRenderer* line : lines_) {
    if (!line->enabled() || !camera.Sees(line->gameObject().layer())) continue;
    const Material* material = line->material;
    const bool textured = material && !material->texture.empty();
    if (!IsTransparent(*line) && !textured) continue;
    // The reference holds while AddLine runs, since that adds to the vertices and not to these
    // lists. A line that yields no vertices has a count of 0, which Draw skips.
    Transparent& item =
        IsTransparent(*line) ? transparent_.emplace_back() : texturedLines_.emplace_back();
    item.depth = depthOf(line->transform().position());
    item.material = material;
    item.first = static_cast<int>(dynamicVertices_.size());
    AddLine(*line, view);
    item.count = static_cast<int>(dynamicVertices_.size()) - item.first;
  }

  world.FindObjectsOfType(particles_);
  for (ParticleSystem* system : particles_) {
    if (!system->enabled() || system->particleCount() == 0 ||
        !camera.Sees(system->gameObject().layer())) {
      continue;
    }
    Transparent& item = transparent_.emplace_back();
    // The whole system sorts by its transform's position; its particles are sorted among
    // themselves in AddParticles.
    item.depth = depthOf(system->transform().position());
    item.round = true;
    item.first = static_cast<int>(dynamicVertices_.size());
    AddParticles(*system, view);
    item.count = static_cast<int>(dynamicVertices_.size()) - item.first;
  }
  // In the order they came where depths tie; std::stable_sort would take a buffer from the heap
  for (size_t i = 0; i < transparent_.size(); ++i) transparent_[i].order = static_cast<int>(i);
  // Farthest first, so that each item blends over what is behind it.
  std::sort(transparent_.begin(), transparent_.end(),
            [](const Transparent& a, const Transparent& b) {
              return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
            });
}

// The one array holds shadow casters first, then opaque groups, then transparent meshes, and each
// user keeps its start index into it.
void GlRenderer::UploadInstances() {
  instances_.clear();
  shadowCasters_.Build(instances_);
  // Marks the end of the casters, so that only their records enter the digest and a change to
  // other meshes keeps the shadow map.
  const size_t casters = instances_.size();
  opaque_.Build(instances_);
  // Transparent meshes take their records in drawing order, so neighbours can share a draw
  for (Transparent& item : transparent_) {
    if (!item.isMesh) continue;
    item.first = static_cast<int>(instances_.size());
    item.count = 1;
    instances_.push_back(item.mesh.instance);
  }
  // The shadow map is kept while its casters and the light stand still
  uint64_t contents =
      Digest(14695981039346656037ull, instances_.data(), casters * sizeof(MeshInstance));
  // The records say where a caster is but not which shape it has, so the mesh's id, version and
  // winding are mixed in.
  for (const GlMeshBatch::Group& group : shadowCasters_.groups()) {
    contents = Digest(contents, &group.mesh->id, sizeof(group.mesh->id));
    contents = Digest(contents, &group.mesh->version, sizeof(group.mesh->version));
    contents = Digest(contents, &group.mirrored, sizeof(group.mirrored));
  }
  // Never 0, which stands for an empty map
  shadowContents_ = contents | 1u;
  if (instances_.empty()) return;
  instanceBuffer_.Upload(GL_ARRAY_BUFFER, instances_.data(),
                         instances_.size() * sizeof(MeshInstance));
}

void GlRenderer::ShadowPass() {
  // An unchanged map is not drawn again
  if (shadowMap_.HoldsContents(shadowContents_)) return;
  shadowMap_.BeginPass(shadowContents_);
  state_.UseProgram(depthProgram_.id());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  state_.SetBlend(false);
  // Slope-scaled offset against shadow acne on surfaces facing the light at a grazing angle
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  DrawGroups(shadowCasters_.groups());
  glDisable(GL_POLYGON_OFFSET_FILL);
  glFrontFace(GL_CW);
  for (const GlMeshBatch::Group& group : shadowCasters_.groups()) {
    for (int i = 0; i < group.count; ++i) {
      shadowMap_.MarkCaster(group.mesh->bounds, instances_[group.first + i].model);
    }
  }
  shadowMap_.EndPass(state_);
}

// The vertex array is bound first because it stores the attribute pointers, and the instance
// buffer next because the pointers take whatever buffer is bound when they are set. They are set
// for every group, as each starts at its own record.
void GlRenderer::DrawGroups(std::span<const GlMeshBatch::Group> groups) {
  for (const GlMeshBatch::Group& group : groups) {
    state_.BindVertexArray(group.mesh->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    PointInstanceAttributes(group.first);
    state_.BindTexture(0, group.texture);
    SetFrontFace(group.mirrored);
    state_.DrawElements(group.mesh->indexCount, group.count);
  }
}

void GlRenderer::DrawTransparent(ObjectWorld& world, const View& view) {
  state_.SetBlend(true);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is tested but not written, so opaque parts still hide these items while they do not hide
  // one another.
  glDepthMask(GL_FALSE);
  for (size_t i = 0; i < transparent_.size();) {
    const Transparent& item = transparent_[i];
    if (!item.isMesh) {
      glDisable(GL_CULL_FACE);
      UseDynamicProgram(world, view, item.round, item.material);
      dynamic_.Draw(state_, item.first, item.count);
      ++i;
      continue;
    }
    // Neighbours in the back-to-front order with the same mesh and texture share a draw
    size_t end = i + 1;
    // The merged draw reads consecutive records from the first item's on, which works because
    // UploadInstances stored them in this order. The order mesh, mesh, line, mesh with one mesh
    // and texture gives a draw of 2, the line, and a draw of 1.
    while (end < transparent_.size() && transparent_[end].isMesh &&
           transparent_[end].mesh.mesh == item.mesh.mesh &&
           transparent_[end].mesh.texture == item.mesh.texture &&
           transparent_[end].mesh.mirrored == item.mesh.mirrored) {
      ++end;
    }
    // Set again for each mesh draw, since a line or particle item before it turns culling off.
    glEnable(GL_CULL_FACE);
    state_.UseProgram(meshProgram_.id());
    GlMeshBatch::Group group{item.mesh.mesh, item.mesh.texture, item.mesh.mirrored,
                             static_cast<size_t>(item.first), static_cast<int>(end - i)};
    DrawGroups({&group, 1});
    i = end;
  }
  glDepthMask(GL_TRUE);
  state_.SetBlend(false);
}

// The colour is in the vertices already, so only the texture and its placement come from the
// material; none means the plain one.
void GlRenderer::UseDynamicProgram(ObjectWorld& world, const View& view, bool round,
                                   const Material* material) {
  state_.UseProgram(dynamicProgram_.id());
  dynamicProgram_.Set("uViewProjection", view.viewProjection);
  dynamicProgram_.Set("uRound", round);
  const Material& look = material ? *material : plainMaterial_;
  dynamicProgram_.Set("uTextureOffset", look.textureOffset);
  dynamicProgram_.Set("uTextureScale", look.textureScale);
  state_.BindTexture(0, textures_.Get(look.texture, world.resources()));
}

void GlRenderer::AddLine(const LineRenderer& line, const View& view) {
  linePoints_.clear();
  for (glm::vec3 position : line.positions) {
    linePoints_.push_back(line.useWorldSpace ? position
                                             : line.transform().TransformPoint(position));
  }
  const std::vector<glm::vec3>& points = linePoints_;
  if (points.size() < 2 || line.width <= 0.0f) return;
  const size_t last = points.size() - 1;
  lineLeft_.resize(points.size());
  lineRight_.resize(points.size());
  for (size_t i = 0; i <= last; ++i) {
    // An inner point takes the direction between its two neighbours and an end point that of its
    // only piece. Adjoining pieces then share one edge at a bend, with no gap.
    glm::vec3 tangent = points[std::min(i + 1, last)] - points[i == 0 ? 0 : i - 1];
    glm::vec3 towardsEye = view.orthographic ? -view.forward : view.eye - points[i];
    // The ribbon spreads across the line as seen from the camera
    glm::vec3 side = glm::cross(tangent, towardsEye);
    float length = glm::length(side);
    // When the line runs straight at the eye, or the neighbours coincide, the cross product is
    // near zero and has no direction, so the camera's right stands in.
    side = length > 1e-6f ? side / length : view.right;
    lineLeft_[i] = points[i] - side * (line.width * 0.5f);
    lineRight_[i] = points[i] + side * (line.width * 0.5f);
  }
  // u runs along the whole line, v across the ribbon
  lineAlong_.assign(points.size(), 0.0f);
  for (size_t i = 1; i <= last; ++i)
    lineAlong_[i] = lineAlong_[i - 1] + glm::distance(points[i - 1], points[i]);
  // 1 stands in when all points coincide, to avoid dividing by zero. Pieces of length 1 and 3 give
  // u values of 0, 0.25 and 1.
  const float total = lineAlong_[last] > 0.0f ? lineAlong_[last] : 1.0f;
  const glm::vec4 color = LineColor(line);
  for (size_t i = 0; i < last; ++i) {
    const glm::vec3 corners[4] = {lineLeft_[i], lineRight_[i], lineRight_[i + 1], lineLeft_[i + 1]};
    const float u0 = lineAlong_[i] / total;
    const float u1 = lineAlong_[i + 1] / total;
    const glm::vec2 uvs[4] = {{u0, 0.0f}, {u0, 1.0f}, {u1, 1.0f}, {u1, 0.0f}};
    GlDynamicGeometry::AddQuad(dynamicVertices_, corners, uvs, color);
  }
}

void GlRenderer::AddParticles(const ParticleSystem& system, const View& view) {
  sortedParticles_.clear();
  for (const Particle& particle : system.particles()) sortedParticles_.push_back(&particle);
  auto depth = [&view](const Particle* p) {
    return glm::dot(p->position - view.eye, view.forward);
  };
  std::sort(sortedParticles_.begin(), sortedParticles_.end(),
            [&depth](const Particle* a, const Particle* b) { return depth(a) > depth(b); });
  for (const Particle* particle : sortedParticles_) {
    glm::vec3 across = view.right * (particle->size * 0.5f);
    glm::vec3 upwards = view.up * (particle->size * 0.5f);
    glm::vec4 color = particle->color;
    // Falls in a straight line over the particle's life: age 1 of 4 leaves 0.75 of its alpha.
    if (system.fadeOut) color.a *= 1.0f - particle->age / particle->lifetime;
    const glm::vec3 corners[4] = {
        particle->position - across - upwards, particle->position + across - upwards,
        particle->position + across + upwards, particle->position - across + upwards};
    GlDynamicGeometry::AddQuad(dynamicVertices_, corners, color);
  }
}

bool GlRenderer::SaveScreenshot(const std::filesystem::path& path) {
  // Before the first full frame the target may have no framebuffer or pixels to read.
  if (!hasFrame_) {
    Log::Error(
        fmt::format("Cannot save the screenshot {}: nothing has been drawn yet", path.string()));
    return false;
  }
  return target_.Read().SavePng(path);
}

}  // namespace engine
