// Fits its UI rectangle into the part of the screen that no notch or rounded corner covers.
#pragma once

#include "engine/base/rect.h"
#include "engine/scene/component.h"

class SafeArea : public engine::Component {
 public:
  // The screen's safe part in pixels, y down: desktop windows have no cut-outs, but a banner ad
  // shown at the bottom is left out
  static engine::Rect ScreenSafeArea(const engine::World& world);

  void Start() override { Refresh(); }
  // Banners come and go, and windows change size
  void LateUpdate() override { Refresh(); }
  // Sets the anchors of the object's rectangle to the safe part of the screen
  void Refresh();

  template <class V>
  void Reflect(V&) {}
};
