// A portrait frame over a wide screen: sized to the reference rectangle's height in a fixed
// proportion, shown on request and toggled with Space while shown.
#pragma once

#include "engine/ui/rect_transform.h"

class MKUI : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> tr;
  engine::Ref<engine::RectTransform> mk;
  float With = 1080.0f;
  float Hiegth = 1920.0f;
  bool isShow = false;

  void Start() override { OnChangeShow(); }
  void Update() override;
  // Shows the frame exactly when isShow and fits it to the reference's current height
  void OnChangeShow();

  template <class V>
  void Reflect(V& v) {
    v("tr", tr);
    v("mk", mk);
    v("With", With);
    v("Hiegth", Hiegth);
    v("isShow", isShow);
  }
};
