#include "actors/death_effects/charactor_ragdoll.h"

#include "engine/scene/transform.h"

void CharactorRagdoll::Awake() {
  for (engine::Rigidbody* body : GetComponentsInChildren<engine::Rigidbody>()) {
    rig.emplace_back(body);
    posrig.push_back(body->transform().localPosition());
    eulerrig.push_back(body->transform().localEulerAngles());
  }
}

void CharactorRagdoll::OnDisable() {
  for (size_t i = 0; i < rig.size(); ++i) {
    if (!rig[i]) continue;
    engine::Rigidbody& body = *rig[i];
    body.SetVelocity({0, 0, 0});
    // A part left spinning would not be at rest when the effect is used again
    body.SetAngularVelocity({0, 0, 0});
    body.transform().SetLocalPosition(posrig[i]);
    body.transform().SetLocalEulerAngles(eulerrig[i]);
  }
}
