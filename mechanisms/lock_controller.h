// Marks objects of a level template; it has no behaviour of its own.
#pragma once

#include "engine/scene/component.h"

class LockController : public engine::Component {
 public:
  template <class V>
  void Reflect(V&) {}
};
