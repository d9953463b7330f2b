/*
 * Finds content by bare file name and loads it on first use. AddContentDir indexes files without
 * opening them; LoadAsset answers from loaded_, and otherwise has LoadFile parse the indexed file
 * and cache the result there. The map owns the assets, so a pointer handed out lasts as long as
 * its entry. A folder must be added before a name in it is asked for.
 */
#include "engine/resources.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "engine/field_reader.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/type_registry.h"

namespace engine {

void Resources::AddContentDir(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    Log::Error(fmt::format("Content folder {} does not exist", folder.string()));
    return;
  }
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> images;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error)) {
    if (!entry.is_regular_file()) continue;
    std::string extension = entry.path().extension().string();
    if (extension == ".json") files.push_back(entry);
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") images.push_back(entry);
  }
  // Directory order is unspecified, so sorting fixes which file wins a shared name: with
  // a/button.json and b/button.json, 'button' means the one in a. A folder added earlier wins over
  // a later one.
  std::sort(files.begin(), files.end());
  std::sort(images.begin(), images.end());
  for (const auto& image : images) images_.emplace(image.stem().string(), image);
  for (const auto& file : files) {
    std::string name = file.stem().string();
    auto [it, added] = index_.emplace(name, file);
    if (!added && it->second != file) {
      Log::Warning(fmt::format("Content name '{}' is used by {} and {}; keeping the first", name,
                               it->second.string(), file.string()));
    }
  }
}

bool Resources::Exists(std::string_view name) const {
  // Also true for a known file that may still fail to load.
  return loaded_.contains(name) || index_.contains(name);
}

std::optional<std::filesystem::path> Resources::FindImage(std::string_view name) const {
  auto it = images_.find(name);
  if (it == images_.end()) return std::nullopt;
  return it->second;
}

void Resources::Add(std::unique_ptr<Asset> asset) {
  // Read before the move empties the pointer. The assignment destroys an asset already held under
  // this name, so pointers to that one end here.
  std::string name = asset->name();
  loaded_[name] = std::move(asset);
}

Asset* Resources::LoadAsset(std::string_view name) {
  // Looked up first, so an added asset needs no file and wins over a file of the same name.
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
  auto file = index_.find(name);
  // An unknown name is not put into failed_, so a folder added later can still supply it.
  if (file == index_.end()) {
    Log::Error(fmt::format("There is no content named '{}'", name));
    return nullptr;
  }
  // A broken file is reported once, not on every lookup
  if (std::find(failed_.begin(), failed_.end(), name) != failed_.end()) return nullptr;
  Asset* asset = LoadFile(std::string(name), file->second);
  if (!asset) failed_.emplace_back(name);
  return asset;
}

void Resources::ReportWrongType(const Asset& asset, const std::type_info& wanted) {
  Log::Error(fmt::format("Content '{}' is a {}, not a {}", asset.name(),
                         DemangledName(typeid(asset)), DemangledName(wanted)));
}

Asset* Resources::LoadFile(const std::string& name, const std::filesystem::path& file) {
  std::ifstream stream(file);
  nlohmann::json document =
      nlohmann::json::parse(stream, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  // With exceptions off, a parse error comes back as a discarded value, as does a file that would
  // not open.
  if (document.is_discarded() || !document.is_object()) {
    Log::Error(fmt::format("{}: not a readable JSON object", file.string()));
    return nullptr;
  }
  std::unique_ptr<Asset> asset;
  if (auto it = document.find("template"); it != document.end()) {
    if (!it->is_object()) {
      Log::Error(fmt::format("{}: \"template\" must be an object", file.string()));
      return nullptr;
    }
    // Wrapped in an array of one, so Template takes the same shape for a template as for a scene.
    asset = std::make_unique<Template>(file, nlohmann::json::array({*it}), false);
  } else if (auto scene = document.find("scene"); scene != document.end()) {
    // The end iterator stands for a scene that is no object as well as for one without "objects",
    // so one test covers both.
    auto objects = scene->is_object() ? scene->find("objects") : scene->end();
    if (objects == scene->end() || !objects->is_array()) {
      Log::Error(fmt::format("{}: \"scene\" must hold an \"objects\" array", file.string()));
      return nullptr;
    }
    asset = std::make_unique<Template>(file, *objects, true);
  } else if (auto kind = document.find("asset"); kind != document.end() && kind->is_string()) {
    const TypeRegistry::Entry* entry = types_.Find(kind->get<std::string>());
    if (!entry || !entry->isAsset) {
      Log::Error(fmt::format("{}: unknown asset type '{}'", file.string(), kind->get<std::string>()));
      return nullptr;
    }
    std::unique_ptr<Object> created = entry->create();
    // The cast is unchecked and relies on the isAsset test above to keep component types out.
    asset.reset(static_cast<Asset*>(created.release()));
    asset->SetName(name);
    Asset* raw = asset.get();
    // Cached before its fields are read, so assets that name each other do not recurse forever
    loaded_[name] = std::move(asset);
    // An asset without a "fields" entry is read as if it had an empty one.
    static const nlohmann::json kNoFields = nlohmann::json::object();
    auto fields = document.find("fields");
    ReadContext context;
    context.file = file.string();
    context.objectPath = name;
    context.owner = entry->name;
    context.resources = this;
    context.resolve = [](const nlohmann::json&, std::string& error) -> Object* {
      error = "an asset cannot refer to objects of a scene";
      return nullptr;
    };
    FieldReader reader(fields == document.end() ? kNoFields : *fields, context);
    entry->read(*raw, reader);
    return raw;
  } else {
    Log::Error(fmt::format("{}: expected a \"template\", \"scene\" or \"asset\" entry",
                           file.string()));
    return nullptr;
  }
  asset->SetName(name);
  Asset* raw = asset.get();
  loaded_[name] = std::move(asset);
  return raw;
}

}  // namespace engine
