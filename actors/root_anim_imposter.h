// The imposter model's animation bridge: run and strike on its controller, and the attack clip's
// blow event that lands the strike and sends the imposter back to guarding.
#pragma once

#include "actors/base_character.h"
#include "actors/root_anim.h"
#include "engine/anim/animator.h"
#include "vocabulary/game_enums.h"

class ImposterHandler;

class RootAnimImposter : public RootAnim {
 public:
  engine::Ref<ImposterHandler> Handler;

  void SetRun();
  // Fires one strike at `target`; the clip's "EventAttack" lands it
  void SetAttack(BaseCharacter& target);
  void SetIdle(Weapon weapon);
  void SetDie(Weapon weapon);
  void SetDefault();

  void EventAttack();
  using RootAnim::OnHit;
  // Receiver of an "OnHit" event without an object
  void OnHit();

  template <class V>
  void Reflect(V& v) {
    v("AnimController", AnimController);
    v("Handler", Handler);
    v.Message("EventAttack", &RootAnimImposter::EventAttack);
    v.Message("OnHit", &RootAnimImposter::OnHit);
  }

 private:
  engine::Ref<engine::Animator> AnimController;
  engine::Ref<BaseCharacter> Target;
};
