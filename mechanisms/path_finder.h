// A level object that walks to its target over the level's nav mesh and, on arriving, sends the
// operations the level wired to it.
#pragma once

#include <vector>

#include "engine/nav/nav_agent.h"
#include "engine/scene/message_call.h"

class PathFinder : public engine::NavAgent {
 public:
  std::vector<engine::MessageCall> onTargetReachedEvent;

  void Start() override;

  template <class V>
  void Reflect(V& v) {
    NavAgent::Reflect(v);
    v("onTargetReachedEvent", onTargetReachedEvent);
  }

 protected:
  void OnTargetReached() override;
};
