// The remote-configuration service as the manager sees it.
#pragma once

#include <cstdint>
#include <string>

namespace Orvane::RemoteConfig {

class IRemoteConfig {
 public:
  virtual ~IRemoteConfig() = default;

  virtual void Init() = 0;
  virtual int32_t GetIntValue(const std::string& key) = 0;
  virtual std::string GetStringValue(const std::string& key) = 0;
  virtual bool GetBoolValue(const std::string& key) = 0;
};

}  // namespace Orvane::RemoteConfig
