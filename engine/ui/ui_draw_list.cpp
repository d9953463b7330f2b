/*
 * Turns the world's UI into vertex batches in screen pixels, ordered from back to front. Control
 * tints are gathered first, keyed by target graphic, so the walk over the elements can look them
 * up. Each element then fills a mesh that already carries its screen mapping and tint, and the
 * mesh's runs are appended to the shared batch list. Held joysticks go in last, which puts them
 * above every canvas.
 */
#include "engine/ui/ui_draw_list.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/renderer.h"
#include "engine/scene/object_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_elements.h"
#include "engine/ui/ui_shadow.h"
#include "engine/ui/virtual_joystick.h"

namespace engine {
namespace {

// Joins a run only to the last batch, never to an earlier one with the same texture, because that
// would move it beneath whatever was drawn in between.
void Append(std::vector<UiBatch>& batches, UiMesh& mesh) {
  for (UiMesh::Run& run : mesh.runs()) {
    if (run.vertices.empty()) continue;
    if (batches.empty() || !(batches.back().texture == run.texture)) {
      batches.push_back({run.texture, {}});
    }
    auto& out = batches.back().vertices;
    out.insert(out.end(), run.vertices.begin(), run.vertices.end());
  }
}

// A dark disc where the press landed, ringed in white, with the handle at the drag point: the
// floors are pale, so light on dark reads on every level
void AddJoysticks(const ObjectWorld& world, std::vector<UiBatch>& batches) {
  const glm::vec4 shade{0.11f, 0.13f, 0.26f, 1.0f};
  // Joystick positions are already screen pixels with y down, so the mapping is the identity.
  UiMesh mesh({0.0f, 0.0f}, {1.0f, 1.0f});
  for (VirtualJoystick* joystick : world.FindObjectsOfType<VirtualJoystick>()) {
    if (!joystick->IsHeld()) continue;
    const float radius = joystick->ScreenRadius();
    glm::vec2 origin = joystick->Origin();
    // The axes point up while screen y grows downwards
    glm::vec2 handle = origin + glm::vec2(joystick->Horizontal(), -joystick->Vertical()) * radius;
    Rect base{origin.x - radius, origin.y - radius, radius * 2.0f, radius * 2.0f};
    UiMask disc{base, radius, 0.0f};
    mesh.AddQuad(base, shade * glm::vec4(1.0f, 1.0f, 1.0f, 0.3f), {0, 0, 1, 1}, &disc);
    // The ring is 6% of the radius but at least 3 pixels: a radius of 100 gives 6, and one of 40
    // gives 3 rather than 2.4.
    const float width = std::max(3.0f, radius * 0.06f);
    UiMask ring{base, radius, width};
    mesh.AddQuad(base, {1.0f, 1.0f, 1.0f, 0.9f}, {0, 0, 1, 1}, &ring);
    float knob = radius * 0.42f;
    Rect knobRect{handle.x - knob, handle.y - knob, knob * 2.0f, knob * 2.0f};
    UiMask knobDisc{knobRect, knob, 0.0f};
    mesh.AddQuad(knobRect, {1.0f, 1.0f, 1.0f, 0.95f}, {0, 0, 1, 1}, &knobDisc);
    UiMask knobEdge{knobRect, knob, width};
    mesh.AddQuad(knobRect, shade * glm::vec4(1.0f, 1.0f, 1.0f, 0.6f), {0, 0, 1, 1}, &knobEdge);
  }
  Append(batches, mesh);
}

}  // namespace

std::vector<UiBatch> BuildUiDrawList(const ObjectWorld& world) {
  // If several controls share a target graphic, the last one visited sets its tint.
  std::unordered_map<const Graphic*, glm::vec4> tints;
  for (Selectable* control : world.FindObjectsOfType<Selectable>()) {
    if (Graphic* target = control->ResolvedTargetGraphic()) tints[target] = control->CurrentTint();
  }
  const float screenHeight = static_cast<float>(Renderer::ScreenSizeOf(world).y);
  std::vector<UiBatch> batches;
  for (const UiElement& element : CollectUiElements(world)) {
    auto* source = dynamic_cast<UiMeshSource*>(element.graphic);
    if (!source || element.group.alpha <= 0.0f) continue;
    const float scale = element.layout.canvas->scaleFactor();
    const UiSpace& space = element.layout.space;
    // Canvas units with y up to screen pixels with y down
    glm::vec2 offset(space.origin.x * scale, screenHeight - space.origin.y * scale);
    // With a scale factor of 2, a screen height of 1000, an origin of (100, 50) and unit space
    // scale, the local point (10, 10) lands at (220, 880).
    glm::vec2 factor(space.scale.x * scale, -space.scale.y * scale);
    auto tint = tints.find(element.graphic);
    glm::vec4 color = tint == tints.end() ? glm::vec4(1.0f) : tint->second;
    color.a *= element.group.alpha;
    if (const auto* shadow = element.graphic->GetComponent<UIShadow>();
        shadow && shadow->enabled()) {
      const glm::vec2 shift = shadow->effectDistance * space.scale * glm::vec2(scale, -scale);
      // Filled before the graphic's own mesh so that it lies beneath, and tinted from the faded
      // colour so that it fades with the group.
      UiMesh shade(offset + shift, factor, color * shadow->effectColor, scale);
      ObjectWorld::Invoke([&] { source->PopulateMesh(shade, element.layout.rect); });
      Append(batches, shade);
    }
    UiMesh mesh(offset, factor, color, scale);
    ObjectWorld::Invoke([&] { source->PopulateMesh(mesh, element.layout.rect); });
    Append(batches, mesh);
  }
  AddJoysticks(world, batches);
  return batches;
}

}  // namespace engine
