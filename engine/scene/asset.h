// Base of the configuration assets and templates that content files hold; loaded by name.
#pragma once

#include <filesystem>
#include <string>

#include "engine/scene/object.h"

namespace engine {

class Asset : public Object {
 public:
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The content file it was read from, as the game found it; empty for assets made by code
  const std::filesystem::path& file() const { return file_; }
  void SetFile(std::filesystem::path file) { file_ = std::move(file); }

 protected:
  Asset() = default;

 private:
  std::string name_;
  std::filesystem::path file_;
};

}  // namespace engine
