// A UI view that shows and hides itself with an animation: a fade with a scale pop, on
// unscaled time so that it plays while the game is paused. Showing activates the object first;
// hiding deactivates it once the animation ends. The fade works through a CanvasGroup on the
// same object, added when there is none.
#pragma once

#include <glm/vec3.hpp>

#include "engine/base/callback_list.h"
#include "engine/scene/component.h"

namespace engine {

class CanvasGroup;

class UIView : public Component {
 public:
  enum class State { Hidden, Showing, Visible, Hiding };

  float showDuration = 0.3f;
  float hideDuration = 0.2f;
  // The scale the view pops from when shown and shrinks to when hidden, times its own scale
  float hiddenScale = 0.8f;

  CallbackList<> onShowStart;
  CallbackList<> onShowFinish;
  CallbackList<> onHideStart;
  CallbackList<> onHideFinish;

  // Shown or on its way in, and active
  bool IsVisible() const;
  State state() const;
  // Does nothing while already shown or showing; turns a hide round from where it is
  void Show(bool instant = false);
  // Does nothing while already hidden or hiding; turns a show round from where it is
  void Hide(bool instant = false);

  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    v("showDuration", showDuration);
    v("hideDuration", hideDuration);
    v("hiddenScale", hiddenScale);
  }

 private:
  // 0 hidden, 1 shown, moving evenly in time
  void Apply(float progress);
  void Finish(State reached);
  CanvasGroup& Group();

  State state_ = State::Visible;
  float progress_ = 1.0f;
  // The object's own scale, which the animation multiplies
  glm::vec3 restingScale_{1.0f};
};

}  // namespace engine
