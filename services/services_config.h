// Where the game's services are: the remote-configuration document, the analytics collector and
// the social SDK's app id. Empty addresses mean no service; the command line may override them.
#pragma once

#include <string>

#include "engine/scene/asset.h"

class ServicesConfig : public engine::Asset {
 public:
  std::string remoteConfigUrl;
  std::string analyticsCollectorUrl;
  std::string socialAppId;
  // Connect and read timeout of every request
  float timeoutSeconds = 3.0f;

  template <class V>
  void Reflect(V& v) {
    v("remoteConfigUrl", remoteConfigUrl);
    v("analyticsCollectorUrl", analyticsCollectorUrl);
    v("socialAppId", socialAppId);
    v("timeoutSeconds", timeoutSeconds);
  }
};
