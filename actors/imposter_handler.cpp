/*
 * Drives an imposter through guarding, chasing and striking, with Target and IsBusy as the state.
 * Attack sets Target, Update then calls Move each frame, and once in range Move starts the strike
 * by setting IsBusy and clearing Target. New sightings are refused from then on until SetDefault
 * clears IsBusy, restarts the sweep if IsRotation is set and arms the alarm countdown.
 */
#include "actors/imposter_handler.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "actors/crewmate_handler.h"
#include "actors/death_effects/death_effect.h"
#include "actors/root_anim_imposter.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/euler.h"
#include "engine/base/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/world.h"

void ImposterHandler::Start() {
  SetDefault();
  // SetDefault has just armed the countdown, but nothing has raised an alarm yet: the cone is calm
  // at once.
  ShowCone(matImposter);
  alarmLeft_ = 0.0f;
}

void ImposterHandler::Update() {
  if (!IsBusy && Target) Move();
  if (alarmLeft_ <= 0.0f || IsBusy || Target) return;
  alarmLeft_ -= time().deltaTime;
  if (alarmLeft_ <= 0.0f) ShowCone(matImposter);
}

void ImposterHandler::SetDefault() {
  IsBusy = false;
  StopSweep();
  alarmLeft_ = kAlarmHold;
  if (IsRotation) StartSweep();
}

void ImposterHandler::Attack(BaseCharacter& target) {
  if (IsBusy || IsDie) return;
  // The looping sweep would keep overwriting the rotation that Move sets with LookAt.
  StopSweep();
  alarmLeft_ = 0.0f;
  ShowCone(matCrewmate);
  Target = &target;
  if (RootAnim) RootAnim->SetRun();
}

void ImposterHandler::Move() {
  if (!Target) return;
  engine::Transform& self = transform();
  const glm::vec3 goal = Target->transform().position();
  self.LookAt(goal);
  const glm::vec3 here = self.position();
  const glm::vec3 d = goal - here;
  const float distance = glm::length(d);
  const float step = kChaseSpeed * time().deltaTime;
  // Landing on the goal when it is within one step prevents overshooting and a division by zero
  // distance. At 60 frames a second a step is about 0.17 units.
  self.SetPosition(distance <= step ? goal : here + d / distance * step);
  if (distance > RangeAttack) return;
  IsBusy = true;
  BaseCharacter::Attack(*Target);
  if (RootAnim) RootAnim->SetAttack(*Target);
  Target = nullptr;
}

void ImposterHandler::OnHit(BaseCharacter* attacker) {
  if (IsDie) return;
  IsDie = true;
  gameObject().SetActive(false);
  // A sweep would otherwise turn the hidden body forever
  StopSweep();
  const Weapon kind = DeathEffectKind(attacker);
  SpawnDeathEffect(kind, *this);
  world().events().Emit("imposter_died", {{"name", name()}, {"kind", static_cast<int>(kind)}});
}

Weapon ImposterHandler::DeathEffectKind(const BaseCharacter* attacker) {
  // The cast yields null both for no attacker and for one that is not a crewmate.
  const auto* crewmate = dynamic_cast<const CrewmateHandler*>(attacker);
  return crewmate ? crewmate->Weapon : Weapon::None;
}

void ImposterHandler::StopSweep() {
  world().tweens().Kill(&transform());
}

void ImposterHandler::StartSweep() {
  engine::Transform& self = transform();
  // The sweep starts from the way the body faces now, so after a chase it swings between the last
  // chase heading and Angle.
  const glm::quat from = self.rotation();
  const glm::quat to = engine::QuatFromEulerDegrees({0.0f, Angle, 0.0f});
  world()
      .tweens()
      // slerp takes the shorter way round
      .To([] { return 0.0f; },
          [&self, from, to](float t) { self.SetRotation(glm::slerp(from, to, t)); }, 1.0f,
          kSweepDuration)
      .SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetTarget(&self);
}

void ImposterHandler::ShowCone(engine::Material* material) {
  if (MeshFieldOfView && material) MeshFieldOfView->SetMaterial(material);
}
