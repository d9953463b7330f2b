// The root of every level template: starts the level when it is created and keeps the count of
// crewmates following the crowd, which decides win and loss.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/scene/component.h"
#include "engine/ui/virtual_joystick.h"

class CrewmateHandler;
class CrowdController;
class ImposterHandler;

class LevelController : public engine::Component {
 public:
  // Every crewmate of the level, inactive ones included
  std::vector<engine::Ref<CrewmateHandler>> Crewmates;
  // Every imposter of the level; authored, not read while playing
  std::vector<engine::Ref<ImposterHandler>> Imposters;
  engine::Ref<::CrowdController> CrowdController;
  // Crewmates following the crowd at the last recount
  int32_t TotalCrewmateSelect = 0;

  // Called by the game controller right after the level object is created, with the joystick
  // that steers the crowd
  void Init(engine::Ref<engine::VirtualJoystick> joystick);
  // Called whenever a crewmate joins or leaves the crowd; announces the count, and a count that
  // falls to 0 loses the level
  void UpdateCrewmate();
  // True when no crewmate still follows the crowd
  bool CheckAllCrewmateComplete() const;
  // Marks the level won; true only the first time, and never once the level is lost
  bool BeginTakeOff();

  template <class V>
  void Reflect(V& v) {
    v("Crewmates", Crewmates);
    v("Imposters", Imposters);
    v("CrowdController", CrowdController);
  }

 private:
  // Authoring: lists every crewmate and imposter under the level
  void GetInfo();

  // A level ends once, won or lost: a second take-off or a loss after the win would open a
  // second result panel
  bool ended_ = false;
};
