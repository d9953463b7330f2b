// Base of the configuration assets and templates that content files hold; loaded by name.
#pragma once

#include <string>

#include "engine/scene/object.h"

namespace engine {

class Asset : public Object {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

 protected:
  Asset() = default;

 private:
  std::string name_;
};

}  // namespace engine
