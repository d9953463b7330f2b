/*
 * Controls a pickup's visibility and passes a touching crewmate model to
 * RootAnimCrewmate::AddWeapon, which decides whether the weapon is taken and calls Hide back on
 * this pickup.
 */
#include "actors/weapon_item.h"

#include "actors/root_anim_crewmate.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

void WeaponItem::Init() {
  const auto index = static_cast<size_t>(Weapon);
  // An index beyond the list matches no entry, so every icon is switched off.
  for (size_t k = 0; k < IconWeapons.size(); ++k) {
    if (IconWeapons[k]) IconWeapons[k]->SetActive(k == index);
  }
}

void WeaponItem::Hide() {
  if (effPick) effPick->Play();
  IsUsed = true;
  gameObject().SetActive(false);
}

void WeaponItem::Show() {
  IsUsed = false;
  gameObject().SetActive(true);
}

void WeaponItem::Awake() {
  if (!effPick) return;
  // Climbs from the effect to its root; meeting this pickup on the way means Hide would deactivate
  // the effect too.
  for (const engine::Transform* node = &effPick->transform(); node; node = node->parent()) {
    if (node == &transform()) {
      engine::Log::Warning(engine::Describe(*this) +
                           ": effPick is inside the pickup and vanishes with it unseen");
      return;
    }
  }
}

void WeaponItem::OnTriggerEnter(engine::Collider& other) {
  // The collider's own object only: a crewmate's body capsule sits above its model and counts not
  if (auto* root = other.gameObject().GetComponent<RootAnimCrewmate>()) root->AddWeapon(*this);
}
