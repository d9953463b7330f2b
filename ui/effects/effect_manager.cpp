/*
 * Starts and stops a level's particle effects, cheering hands and camera shake, each through
 * references that may be left unset. StopEff closes the hands, switches the stage objects off and
 * stops the level and stage particles, but leaves effWin and a shake already running alone.
 */
#include "ui/effects/effect_manager.h"

#include "engine/anim/transform_tweens.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/world.h"

void EffectManager::Awake() {
  for (const auto& light : lights) {
    // The draw is scaled by 0.1, so a draw of 2 sets "Value" to 0.2 for that light.
    if (light) light->SetFloat("Value", static_cast<float>(world().random().Range(0, 3)) * 0.1f);
  }
}

void EffectManager::PlayEffWin() {
  engine::Log::Info("Play eff win");
  if (effWin) effWin->Play();
}

void EffectManager::PlayEffLevel() {
  if (tay_co_vu) tay_co_vu->Play("Appear");
  for (const auto& effect : effLevel) {
    if (effect) effect->Play();
  }
}

void EffectManager::PlayEffStep() {
  // Without a main camera just the shake is skipped.
  if (engine::Camera* camera = engine::Camera::Main(objectWorld())) {
    engine::DOShakePosition(world().tweens(), camera->transform(), kShakeSeconds,
                            {kShakeStrength, kShakeVibrato, kShakeRandomness, true});
  }
  for (const auto& object : anim) {
    if (object) object->SetActive(true);
  }
  if (tay_co_vu) tay_co_vu->Play("Appear");
  for (const auto& effect : effStep) {
    if (effect) effect->Play();
  }
}

void EffectManager::StopEff() {
  if (tay_co_vu) tay_co_vu->Play("Close");
  for (const auto& object : anim) {
    if (object) object->SetActive(false);
  }
  for (const auto& effect : effLevel) {
    if (effect) effect->Stop();
  }
  for (const auto& effect : effStep) {
    if (effect) effect->Stop();
  }
}
