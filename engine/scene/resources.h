// Content loaded by name: every JSON file under the content folders is found by its file name
// without extension. Assets are loaded once and kept for the life of the world. Images (PNG,
// JPEG) are found the same way, by file name without extension, for the renderer to load.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/scene/asset.h"

namespace engine {

class TypeRegistry;

class Resources {
 public:
  explicit Resources(TypeRegistry& types) : types_(types) {}

  // Later folders do not replace names found in earlier ones
  void AddContentDir(const std::filesystem::path& folder);

  // Null, with an error logged, when there is no such content or it is not a T
  template <class T>
  T* Load(std::string_view name) {
    Asset* asset = LoadAsset(name);
    T* typed = dynamic_cast<T*>(asset);
    if (asset && !typed) ReportWrongType(*asset, typeid(T));
    return typed;
  }
  Asset* LoadAsset(std::string_view name);
  // One content file from outside the content folders, found by its file name like the rest;
  // null, with the error logged, when it cannot be read or its name is other content's
  Asset* LoadContentFile(const std::filesystem::path& file);
  // Whether content of that name exists (loads nothing)
  bool Exists(std::string_view name) const;
  // The file that content of that name is read from, for messages about its values; empty for
  // code-made content or none
  std::filesystem::path FileOf(std::string_view name) const;

  // Code-made assets, found by their name like loaded ones. An asset it replaces stays alive:
  // objects may still point at it
  void Add(std::unique_ptr<Asset> asset);

  const TypeRegistry& types() const { return types_; }
  // Where content is looked for, as error messages name it
  std::string FolderList() const;
  // The image file of that name, if the content folders have one
  std::optional<std::filesystem::path> FindImage(std::string_view name) const;

 private:
  void ReportWrongType(const Asset& asset, const std::type_info& wanted) const;
  Asset* LoadFile(const std::string& name, const std::filesystem::path& file);
  Asset* LoadConfiguration(const std::string& name, const std::string& file,
                           const nlohmann::json& document);

  TypeRegistry& types_;
  std::map<std::string, std::filesystem::path, std::less<>> index_;
  std::map<std::string, std::filesystem::path, std::less<>> images_;
  std::map<std::string, std::unique_ptr<Asset>, std::less<>> loaded_;
  std::vector<std::unique_ptr<Asset>> replaced_;
  std::vector<std::string> failed_;
  std::vector<std::string> folders_;
};

}  // namespace engine
