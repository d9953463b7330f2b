/*
 * Follows one pointer at a time: the first down takes the place, and other pointers are ignored
 * until that same pointer's up frees it.
 */
#include "engine/platform/pointer.h"

namespace engine {

void Pointer::Handle(const PointerEvent& event) {
  switch (event.phase) {
    case PointerPhase::Down:
      if (holder_) return;
      holder_ = event.pointerId;
      down_ = true;
      position_ = event.position;
      return;
    case PointerPhase::Move:
      // A mouse moving without a press still moves the pointer
      if ((holder_ && *holder_ == event.pointerId) || (!holder_ && event.pointerId == 0))
        position_ = event.position;
      return;
    case PointerPhase::Up:
      if (!holder_ || *holder_ != event.pointerId) return;
      holder_.reset();
      // The down flag stays set, so a press and release within one step both show.
      up_ = true;
      position_ = event.position;
      return;
  }
}

}  // namespace engine
