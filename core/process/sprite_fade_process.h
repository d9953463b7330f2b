// Fades a sprite from its current alpha to another over a duration, after an optional delay;
// gives up when the sprite renderer is destroyed. Reusable through a MemoryPool.
#pragma once

#include <functional>
#include <glm/vec4.hpp>

#include "core/pool/i_poolable.h"
#include "core/process/process.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/object.h"

namespace Orvane::Core::Runtime::Process {

// The renderer's colour becomes white with the faded alpha
class SpriteFadeProcess : public Process, public Pool::IPoolable {
 public:
  using CompletedAction = std::function<void()>;

  SpriteFadeProcess() = default;

  // Starts from the renderer's alpha now. Also drops the chained successors, so a pooled process
  // starts without those of its last run. The action may be empty.
  void SetInfo(engine::Ref<engine::SpriteRenderer> spriteRenderer, float toAlpha, float duration,
               float delay, CompletedAction onCompletedAction);

  float fromAlpha() const { return fromAlpha_; }
  float toAlpha() const { return toAlpha_; }
  // Seconds since the start, or since the delay began while delaying
  float t() const { return t_; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  bool isDelaying() const { return isDelaying_; }
  glm::vec4 curColor() const { return curColor_; }

  // As Vector3InterpolateProcess; a destroyed renderer cancels the process, also on the pass that
  // would have ended it, so no completion action, terminate callback or successor runs for it
  void Update(float dt) override;
  void Pause(bool) override {}
  void OnBegin() override { t_ = 0.0f; }
  // Writes the end alpha, then calls the completion action unless the process was cancelled
  void OnTerminate() override;
  void Reset() override { t_ = 0.0f; }

 protected:
  // The alpha stays between the two alphas
  virtual void TimeUpdated();

 private:
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
  float fromAlpha_ = 1.0f;
  float toAlpha_ = 1.0f;
  float t_ = 0.0f;
  float duration_ = 0.0f;
  float delay_ = 0.0f;
  bool isDelaying_ = false;
  CompletedAction onCompletedAction_;
  glm::vec4 curColor_{1.0f};
};

}  // namespace Orvane::Core::Runtime::Process
