// Tells the social SDK's advertising part, once per run, that no data-processing restriction
// applies. It exists only where a scene carries it.
#pragma once

#include "core/singleton/singleton.h"

namespace Orvane::Tracking {

class FacebookManager : public Orvane::Core::Runtime::Singleton::Singleton<FacebookManager> {
 public:
  template <class V>
  void Reflect(V&) {}

 protected:
  void Init() override;
};

}  // namespace Orvane::Tracking
