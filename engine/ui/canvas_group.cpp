/*
 * Folds group settings from the root down to an object, one ChildEffect step per level.
 */
#include "engine/ui/canvas_group.h"

#include "engine/scene/game_object.h"

namespace engine {

GroupEffect CanvasGroup::ChildEffect(GroupEffect parent, const GameObject& child) {
  GroupEffect effect = parent;
  for (const auto& component : child.components()) {
    const auto* group = dynamic_cast<const CanvasGroup*>(component.get());
    if (!group || !group->IsAlive() || !group->enabled()) continue;
    // Also drops what groups earlier on this same object added, so component order matters here.
    if (group->ignoreParentGroups) effect = {};
    effect.alpha *= group->alpha;
    effect.interactable = effect.interactable && group->interactable;
    effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
  }
  return effect;
}

GroupEffect CanvasGroup::EffectOn(const GameObject& object) {
  const Transform* parent = object.transform().parent();
  // The parent comes first, because a group that ignores its parents must discard an effect
  // already gathered.
  GroupEffect above = parent ? EffectOn(*parent->gameObject()) : GroupEffect{};
  return ChildEffect(above, object);
}

}  // namespace engine
