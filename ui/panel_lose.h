// The lose panel: shown the moment no crewmate follows the crowd any more; retry or skip.
#pragma once

#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_view.h"

class PanelLose : public engine::Component {
 public:
  engine::Ref<engine::Text> txtRoom;
  engine::Ref<engine::UIImage> bg;
  engine::Ref<engine::UIView> View;

  void Show();
  void Hide();
  void OnClickRetry();
  void OnSkip();

  template <class V>
  void Reflect(V& v) {
    v("txtRoom", txtRoom);
    v("bg", bg);
    v("View", View);
    v.Message("OnClickRetry", &PanelLose::OnClickRetry);
    v.Message("OnSkip", &PanelLose::OnSkip);
  }
};
