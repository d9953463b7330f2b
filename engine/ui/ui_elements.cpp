/*
 * Flattens the enabled root canvases into one list of graphics, ordered by canvas sorting order
 * and then parent before children. Layouts and group effects are handed down during the walk, so
 * neither is worked out again from the root for each object. Later elements belong in front of
 * earlier ones.
 */
#include "engine/ui/ui_elements.h"

#include <algorithm>

#include "engine/scene/object_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_particle_renderer.h"

namespace engine {
namespace {

// The layout and effect passed in must already include the node's own, as they are stored with its
// graphics unchanged.
void Visit(const GameObject& node, const UiLayout& layout, GroupEffect effect,
           std::vector<UiElement>& out) {
  for (const auto& component : node.components()) {
    auto* graphic = dynamic_cast<Graphic*>(component.get());
    if (graphic && graphic->IsAlive() && graphic->enabled())
      out.push_back({graphic, layout, effect});
  }
  for (const Transform* child : node.transform().children()) {
    const GameObject& object = *child->gameObject();
    // Skipping an object skips its whole subtree.
    if (!object.activeInHierarchy()) continue;
    // A disabled inner canvas hides what it holds
    if (const auto* inner = object.GetComponent<Canvas>(); inner && !inner->enabled()) continue;
    Visit(object, RectTransform::ChildLayout(layout, object),
          CanvasGroup::ChildEffect(effect, object), out);
  }
}

}  // namespace

std::vector<UiElement> CollectUiElements(const ObjectWorld& world) {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : world.FindObjectsOfType<Canvas>()) {
    if (canvas->enabled() && canvas->isRootCanvas()) roots.push_back(canvas);
  }
  // The stable sort keeps canvases with equal sorting orders in the order they were found.
  std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder < b->sortingOrder;
  });
  std::vector<UiElement> elements;
  for (Canvas* canvas : roots) {
    Visit(canvas->gameObject(), canvas->layout(), CanvasGroup::EffectOn(canvas->gameObject()),
          elements);
  }
  return elements;
}

bool IsRaycastTarget(const Graphic& graphic) {
  if (const auto* image = dynamic_cast<const UIImage*>(&graphic)) return image->raycastTarget;
  if (const auto* text = dynamic_cast<const Text*>(&graphic)) return text->raycastTarget;
  if (dynamic_cast<const UIParticleRenderer*>(&graphic)) return false;
  // A graphic of another type has no flag checked here and takes presses.
  return true;
}

}  // namespace engine
