// Opacity and input for a whole UI subtree: the groups on an object and its ancestors multiply
// their alpha, and any of them can make the subtree non-interactable or let presses through.
#pragma once

#include "engine/scene/component.h"

namespace engine {

struct GroupEffect {
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // The groups above this one stop applying to its subtree
  bool ignoreParentGroups = false;

  // What the enabled groups on this object and its ancestors make of it
  static GroupEffect EffectOn(const GameObject& object);
  // The effect on an object whose parent's effect is known
  static GroupEffect ChildEffect(GroupEffect parent, const GameObject& child);

  template <class V>
  void Reflect(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

}  // namespace engine
