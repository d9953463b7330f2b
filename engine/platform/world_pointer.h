// Pointer presses on world objects. A press is cast as a ray through the pointer from each
// active camera, the topmost first; the first camera whose ray hits a collider on the layers it
// sees decides. When that collider's object has pointer targets, the press is theirs: they hear
// it pressed, held every frame, released, and tapped when it ends over the same collider.
// Otherwise the press is left to the joystick.
#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "engine/base/input_event.h"
#include "engine/scene/object.h"

namespace engine {

class Collider;
class PhysicsWorld;
class ObjectWorld;

class WorldPointer {
 public:
  // The world's cameras, and its physics for the rays
  WorldPointer(const ObjectWorld& world, PhysicsWorld& physics)
      : world_(world), physics_(physics) {}

  // Each true when the pointer's press belongs to a world object
  bool PointerDown(const PointerEvent& event);
  bool PointerMove(const PointerEvent& event);
  bool PointerUp(const PointerEvent& event);
  // Once a frame: every held press reports a drag where its pointer is
  void Update();

  // The collider a press at the screen point would land on, whether or not it takes presses
  Collider* Raycast(glm::vec2 screenPoint) const;

 private:
  struct Press {
    long long pointerId = 0;
    Ref<Collider> collider;
    glm::vec2 position{0.0f};
  };
  Press* Find(long long pointerId);

  const ObjectWorld& world_;
  PhysicsWorld& physics_;
  std::vector<Press> presses_;
};

}  // namespace engine
