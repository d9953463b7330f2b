// Base of the panels that show and hide through their view element, with the animation hooks
// that the view's events can be wired to.
#pragma once

#include "engine/ui/ui_view.h"

class BaseUI : public engine::Component {
 public:
  const engine::Ref<engine::UIView>& View() const { return view; }
  bool IsVisible() const;
  virtual void Show();
  virtual void Hide();
  void CloseView() { Hide(); }

  virtual void OnInAnimationStart() {}
  virtual void OnInAnimationFinish() {}
  virtual void OnOutAnimationStart() {}
  virtual void OnOutAnimationFinish() {}

  void Awake() override;

  template <class V>
  void Reflect(V& v) {
    v("view", view);
  }

 protected:
  engine::Ref<engine::UIView> view;
};
