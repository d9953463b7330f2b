/*
 * Counts repeated downs of a held key as one press until its release.
 */
#include "engine/platform/keyboard.h"

namespace engine {

void Keyboard::SetKey(Key key, bool down) {
  if (!down) {
    held_.erase(key);
  } else if (held_.insert(key).second) {
    pressed_.insert(key);
  }
}

}  // namespace engine
