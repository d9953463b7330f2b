/*
 * Looks up the current world afresh on each call, so a draw follows whichever world is current
 * then.
 */
#include "engine/scene/random.h"

#include <stdexcept>

#include "engine/scene/object_world.h"

namespace engine {

RandomSource& Random::Source() {
  ObjectWorld* world = ObjectWorld::Current();
  if (!world) throw std::logic_error("A random draw needs a world, and none is alive");
  return world->random();
}

}  // namespace engine
