// An imposter: guards its post, standing still or sweeping its gaze, runs at whatever its view
// cone sees, strikes it when close enough and dies from a single blow.
#pragma once

#include "actors/base_character.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "vocabulary/game_enums.h"

class RootAnimImposter;

class ImposterHandler : public BaseCharacter {
 public:
  // Units per second of the chase
  static constexpr float kChaseSpeed = 10.0f;
  // Seconds of one swing of the guarding sweep
  static constexpr float kSweepDuration = 3.0f;
  // After a blow the cone stays alarmed this long: the next scans report any crewmate still in
  // sight, and a cone turning calm between two of them would flicker in the middle of a fight
  static constexpr float kAlarmHold = 0.5f;

  // Not used by the code: imposters are moved by their position, not by physics
  engine::Ref<engine::Rigidbody> Body;
  engine::Ref<RootAnimImposter> RootAnim;
  // From the start of a strike until its blow
  bool IsBusy = false;
  bool IsDie = false;
  // The chase turns into a strike this close to the target
  float RangeAttack = 4.0f;
  // Whether guarding sweeps the gaze between the rotation at rest and yaw Angle
  bool IsRotation = false;
  // World yaw in degrees that the sweep turns to
  float Angle = 60.0f;
  // The view cone's drawn fan; its material shows calm or alarm
  engine::Ref<engine::MeshRenderer> MeshFieldOfView;
  engine::Material* matImposter = nullptr;
  engine::Material* matCrewmate = nullptr;

  void Start() override;
  void Update() override;

  // Resume guarding where the imposter stands
  void SetDefault();
  // Seen by the view cone: chase it
  void Attack(BaseCharacter& target) override;
  // Struck by a crewmate, or by none (a trap): die, once
  void OnHit(BaseCharacter* attacker) override;
  // One chase step towards the target
  void Move();

  // The death effect matching the blow: the attacking crewmate's weapon, otherwise none
  static Weapon DeathEffectKind(const BaseCharacter* attacker);

  template <class V>
  void Reflect(V& v) {
    BaseCharacter::Reflect(v);
    v("Body", Body);
    v("RootAnim", RootAnim);
    v("IsBusy", IsBusy);
    v("IsDie", IsDie);
    v("RangeAttack", RangeAttack);
    v("IsRotation", IsRotation);
    v("Angle", Angle);
    v("MeshFieldOfView", MeshFieldOfView);
    v("matImposter", matImposter);
    v("matCrewmate", matCrewmate);
  }

 private:
  void StopSweep();
  void StartSweep();
  void ShowCone(engine::Material* material);

  engine::Ref<BaseCharacter> Target;
  // Seconds until an alarmed cone that saw nothing more turns calm; 0 when not waiting
  float alarmLeft_ = 0.0f;
};
