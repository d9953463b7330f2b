// A crewmate: idle on the map until the crowd marker touches it, then follows the marker, runs
// and stops with it, attacks what its view cone sees and walks into the spaceship at the end.
#pragma once

#include <functional>
#include <vector>

#include "actors/base_character.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "vocabulary/weapon_config.h"

class CrowdController;
class FieldOfView;
class RootAnimCrewmate;

class CrewmateHandler : public BaseCharacter {
 public:
  // Farther than this from the crowd marker at a follow step, a follower falls behind
  static constexpr float kFollowDistance = 30.0f;

  engine::Ref<RootAnimCrewmate> RootAnim;
  // One weapon model per Weapon value, in enumerator order; an entry may be empty
  std::vector<engine::Ref<engine::GameObject>> Weapons;
  ::Weapon Weapon = ::Weapon::None;
  StateCrewmate State = StateCrewmate::UnSelect;
  engine::Ref<engine::Rigidbody> Body;
  engine::Ref<CrowdController> Crowd;
  const WeaponData* Data = nullptr;
  engine::Ref<::FieldOfView> FieldOfView;
  std::vector<engine::Ref<engine::MeshRenderer>> SkinsThan;
  std::vector<engine::Ref<engine::MeshRenderer>> SkinsCap;
  std::vector<engine::Ref<engine::MeshRenderer>> SkinsKinh;
  engine::Ref<engine::ParticleSystem> effDie;
  // An attack is in progress: no movement, no idle, no new attack
  bool IsBusy = false;
  engine::Ref<engine::ParticleSystem> EffInsert;

  void Start() override;

  void SetWeapon(::Weapon weapon);
  // Authoring: gives the skins the material set of TypeCharacter
  void SetColor();
  void Attack(BaseCharacter& target) override;
  void OnHit(BaseCharacter* attacker) override;
  void SetIdle();
  void SetRun();
  void SetDie();

  void SetFollowCrowd(CrowdController& crowd);
  void UnFollowCrowd();
  // Walks a follower into the spaceship; a crewmate that does not follow, or already boards,
  // ignores it
  void Finish(engine::Transform& target, std::function<void()> callback);

  template <class V>
  void Reflect(V& v) {
    BaseCharacter::Reflect(v);
    v("RootAnim", RootAnim);
    v("Weapons", Weapons);
    v("Weapon", Weapon);
    v("State", State);
    v("Body", Body);
    v("FieldOfView", FieldOfView);
    v("SkinsThan", SkinsThan);
    v("SkinsCap", SkinsCap);
    v("SkinsKinh", SkinsKinh);
    v("effDie", effDie);
    v("EffInsert", EffInsert);
  }

 private:
  void OnJoystickDown();
  void OnJoystickUp();
  void MoveToTarget(glm::vec3 direction);
  void Leave();
  void RemoveFromCrowd();
  // The level the crewmate is part of recounts its followers
  void Recount();
  // That level's follower count, for the event log
  int Count() const;

  bool dead_ = false;
  // From the first step into the spaceship on: no blow, no falling behind, no second boarding
  bool boarding_ = false;
};
