// The animation bridge on a character model: the only code that writes the controller's
// parameters, and the receiver of the clips' events.
#pragma once

#include "engine/scene/component.h"
#include "engine/scene/transform.h"

class RootAnim : public engine::Component {
 public:
  // Receiver of an "OnHit" event that passes an object
  virtual void OnHit(engine::Transform& source);
};
