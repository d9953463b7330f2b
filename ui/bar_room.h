// The HUD bar with the number of crewmates following the crowd and a retry control.
#pragma once

#include "engine/ui/text.h"

class BarRoom : public engine::Component {
 public:
  engine::Ref<engine::Text> txtCrewmate;
  engine::Ref<engine::GameObject> btnRetry;

  void DisplayCrewmateSelect(int count);
  void OnClickRetry();

  template <class V>
  void Reflect(V& v) {
    v("txtCrewmate", txtCrewmate);
    v("btnRetry", btnRetry);
    v.Message("OnClickRetry", &BarRoom::OnClickRetry);
  }
};
