// Owns every running tween and advances it each frame by the scaled or unscaled delta.
#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/anim/path.h"
#include "engine/anim/shake.h"
#include "engine/anim/tween.h"

namespace engine {

class Object;

// Returned references stay valid until the tween ends and the Update that sees it ends.
// Tweens created during an Update first move on the next one.
class TweenManager {
 public:
  TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;
  ~TweenManager();

  void Update(float scaledDelta, float unscaledDelta);

  // Calls back once the time is up; scaled unless SetUpdate(true)
  Tween& DelayedCall(float seconds, std::function<void()> callback);
  // The start value is read from the getter when the tween starts, after its delay
  Tween& To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
            float duration);
  Tween& To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
            glm::vec3 endValue, float duration);
  // Along the waypoints from where the value is when the tween starts, at an even speed
  Tween& Path(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
              std::vector<glm::vec3> waypoints, float duration, PathOptions options = {});
  // Adds the shake's offset to the value and takes it off again by the end; it moves the value
  // by the change of offset at each step, so that another mover of the same value (a camera
  // that follows) keeps its own motion. Linear unless eased otherwise.
  Tween& Shake(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
               float duration, ShakeOptions options = {});

  // Returns how many active tweens had this target
  int Kill(const Object* target, bool complete = false);
  // Kills without completing
  void KillAll();
  int ActiveCount() const;

 private:
  Tween& Add(std::unique_ptr<Tween> tween);

  // unique_ptr keeps every Tween at one address while the vector grows
  std::vector<std::unique_ptr<Tween>> tweens_;
};

}  // namespace engine
