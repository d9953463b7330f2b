/*
 * Carries a crewmate from standing on the map through following a crowd to boarding the ship or
 * dying. Joining registers three callbacks with the crowd, and from then on the crowd's press,
 * drag and release drive the animation and velocity here. IsBusy holds movement off during an
 * attack, and boarding_ shuts out blows, new attacks and falling behind once the walk into the
 * ship has begun. Joining, leaving and dying have the level recount before the event that carries
 * the count goes out.
 */
#include "actors/crewmate_handler.h"

#include <glm/geometric.hpp>

#include "actors/crowd_controller.h"
#include "actors/death_effects/death_effect.h"
#include "actors/field_of_view/field_of_view.h"
#include "actors/game_manager.h"
#include "actors/level_controller.h"
#include "actors/root_anim_crewmate.h"
#include "engine/anim/tween_manager.h"
#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/world.h"
#include "vocabulary/materials_config.h"

namespace {
// Owner and slot together name a callback, so each Remove must use the slot its Add used.
enum CrowdSlot { kMovement, kDown, kUp };
}

void CrewmateHandler::Start() {
  SetWeapon(Weapon);
}

void CrewmateHandler::SetWeapon(::Weapon weapon) {
  Weapon = weapon;
  // The enumerator's value indexes both the models and the config's table, so both must keep the
  // enum's order: value 2 shows Weapons[2] and reads config->Weapons[2].
  const auto index = static_cast<size_t>(weapon);
  for (size_t k = 0; k < Weapons.size(); ++k) {
    if (Weapons[k]) Weapons[k]->SetActive(k == index);
  }
  auto manager = GameManager::Instance();
  const WeaponConfig* config = manager ? manager->WeaponConfig : nullptr;
  if (!config || index >= config->Weapons.size()) {
    engine::Log::Error(engine::Describe(*this) + ": no weapon data for weapon " +
                       std::to_string(index));
    // The weapon stays selected and its model shown; Damage and the view radius keep their former
    // values.
    Data = nullptr;
    return;
  }
  Data = &config->Weapons[index];
  if (FieldOfView) FieldOfView->viewRadius = Data->Range;
  Damage = Data->Damage;
}

void CrewmateHandler::SetColor() {
  auto* materials = world().resources().Load<MaterialsConfig>("MaterialsConfig");
  const MaterialInfo* info = materials ? materials->GetMatInfo(TypeCharacter) : nullptr;
  if (!info) return;
  for (auto& skin : SkinsThan) {
    if (skin) skin->SetMaterial(info->Than);
  }
  for (auto& skin : SkinsCap) {
    if (skin) skin->SetMaterial(info->Cap);
  }
  for (auto& skin : SkinsKinh) {
    if (skin) skin->SetMaterial(info->Kinh);
  }
}

void CrewmateHandler::Attack(BaseCharacter& target) {
  // A fight's end would hand the body back to physics in the middle of the walk into the ship
  if (IsBusy || boarding_) return;
  transform().LookAt(target.transform().position());
  IsBusy = true;
  // Stopped first, so that the last follow step's velocity does not carry on into the attack.
  if (Body) {
    Body->SetVelocity({0, 0, 0});
    Body->SetAngularVelocity({0, 0, 0});
    Body->SetIsKinematic(true);
  }
  if (RootAnim) RootAnim->SetAttack(Weapon, target);
}

void CrewmateHandler::OnHit(BaseCharacter*) {
  // A blow that was already on its way when the crewmate died strikes nothing; one in the ship,
  // or on its way in, would lose a level that is being won
  if ((dead_ && !gameObject().activeSelf()) || boarding_) return;
  dead_ = true;
  State = StateCrewmate::Die;
  gameObject().SetActive(false);
  SpawnDeathEffect(::Weapon::None, *this);
  // Leaving recounts, so it comes before the event, which then reports the count taken after this
  // death.
  Leave();
  world().events().Emit("crewmate_died", {{"name", name()}, {"count", Count()}});
}

void CrewmateHandler::SetIdle() {
  if (IsBusy) return;
  if (Body) {
    Body->SetVelocity({0, 0, 0});
    Body->SetAngularVelocity({0, 0, 0});
  }
  if (RootAnim) RootAnim->SetIdle(Weapon);
}

void CrewmateHandler::SetRun() {
  if (!IsBusy && RootAnim) RootAnim->SetRun(Weapon);
}

void CrewmateHandler::SetDie() {
  if (RootAnim) RootAnim->SetDie(Weapon);
}

void CrewmateHandler::OnJoystickDown() {
  SetRun();
}

void CrewmateHandler::OnJoystickUp() {
  // Cleared even during an attack, when SetIdle returns at once and leaves the animation to the
  // attack.
  if (RootAnim && RootAnim->AnimController) RootAnim->AnimController->SetBool("Move", false);
  SetIdle();
  if (Crowd) transform().LookAt(Crowd->transform().position());
}

// The dragged direction goes unused: each follower heads for the marker itself. This runs inside
// the crowd's ActionMovement call, and falling behind removes the callback from that very list, so
// the list must allow removal while it is being invoked.
void CrewmateHandler::MoveToTarget(glm::vec3) {
  if (!Crowd) return;
  const glm::vec3 target = Crowd->transform().position();
  glm::vec3 v = target - transform().position();
  // Checked before IsBusy, so a follower that is fighting can be left behind too.
  if (glm::length(v) > kFollowDistance) {
    UnFollowCrowd();
    return;
  }
  if (IsBusy) return;
  // Closer than a unit the pull weakens, so followers slow down as they close in
  if (glm::length(v) > 1.0f) v = glm::normalize(v);
  transform().LookAt(target);
  // With the default Speed of 10, a follower a unit or more away moves at 12 units per second and
  // one at half a unit at 6; the marker itself does 10 at full deflection, so stragglers catch up.
  if (Body) Body->SetVelocity(v * Crowd->Speed * 1.2f);
}

void CrewmateHandler::SetFollowCrowd(CrowdController& crowd) {
  // Touching the marker again must not register the callbacks twice, so only an unselected
  // crewmate joins.
  if (State != StateCrewmate::UnSelect) return;
  State = StateCrewmate::Select;
  if (EffInsert) EffInsert->Play();
  Crowd = &crowd;
  crowd.ActionMovement.Add(this, kMovement, [this](glm::vec3 d) { MoveToTarget(d); });
  crowd.ActionCrowdDown.Add(this, kDown, [this] { OnJoystickDown(); });
  crowd.ActionCrowdUp.Add(this, kUp, [this] { OnJoystickUp(); });
  if (RootAnim) RootAnim->SetStateMove();
  Recount();
  world().events().Emit("crewmate_joined", {{"name", name()}, {"count", Count()}});
}

void CrewmateHandler::UnFollowCrowd() {
  if (boarding_) return;
  Leave();
  world().events().Emit("crewmate_left", {{"name", name()}, {"count", Count()}});
}

void CrewmateHandler::Leave() {
  // SetFollowCrowd asks for this state, so a crewmate left behind can be recruited again.
  State = StateCrewmate::UnSelect;
  IsBusy = false;
  RemoveFromCrowd();
  if (RootAnim) RootAnim->SetIdle(Weapon);
  Recount();
}

void CrewmateHandler::RemoveFromCrowd() {
  // A crewmate killed before it joined has nothing to remove. Crowd is cleared last because the
  // lists are reached through it.
  if (!Crowd) return;
  Crowd->ActionMovement.Remove(this, kMovement);
  Crowd->ActionCrowdDown.Remove(this, kDown);
  Crowd->ActionCrowdUp.Remove(this, kUp);
  Crowd = nullptr;
}

void CrewmateHandler::Finish(engine::Transform& target, std::function<void()> callback) {
  if (boarding_ || State != StateCrewmate::Select) return;
  boarding_ = true;
  // Keeps physics from working against the position tween below.
  if (Body) Body->SetIsKinematic(true);
  const glm::vec3 destination = target.position();
  transform().LookAt(destination);
  // A finished crewmate takes no more follow steps: a later one could recount it out of the
  // ship and open the lose panel over the level-complete panel
  RemoveFromCrowd();
  engine::Transform& self = transform();
  auto& tweens = world().tweens();
  // The shrinking takes longer than the walk: a crewmate of scale 1 is at 1 - 0.5 * 0.6 / 1.5 =
  // 0.8 when it arrives and is switched off.
  tweens
      .To([&self] { return self.localScale(); }, [&self](glm::vec3 s) { self.SetLocalScale(s); },
          glm::vec3(0.5f), 1.5f)
      .SetEase(engine::Ease::Linear)
      .SetTarget(this);
  // The crewmate may be destroyed before it arrives; the handle is then empty, and neither the
  // event nor the callback follows.
  engine::Ref<CrewmateHandler> handle(this);
  tweens
      .To([&self] { return self.position(); }, [&self](glm::vec3 p) { self.SetPosition(p); },
          destination, 0.6f)
      .SetEase(engine::Ease::Linear)
      .SetTarget(this)
      .OnComplete([handle, callback = std::move(callback)] {
        if (!handle) return;
        handle->gameObject().SetActive(false);
        // State stays Select during the walk. No recount is asked for here, so the event carries
        // the level's latest total.
        handle->State = StateCrewmate::Complete;
        handle->world().events().Emit("crewmate_finished",
                                      {{"name", handle->name()}, {"count", handle->Count()}});
        if (callback) callback();
      });
}

void CrewmateHandler::Recount() {
  if (auto* level = GetComponentInParent<LevelController>()) level->UpdateCrewmate();
}

// Reads the level's stored total instead of counting, so a caller that changed State runs Recount
// first; 0 without a level.
int CrewmateHandler::Count() const {
  const auto* level = GetComponentInParent<LevelController>();
  return level ? level->TotalCrewmateSelect : 0;
}
