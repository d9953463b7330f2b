/*
 * Indexes content folders by file name without extension and turns a JSON file into an asset the
 * first time its name is asked for. AddContentDir only records paths; LoadAsset looks in the
 * cache, then in the index, and hands a file not yet loaded to LoadFile, which builds templates
 * and scenes itself and passes configuration assets to LoadConfiguration. The name is the only
 * key, so the folder a file lies in plays no part in finding it. A file that yields no asset is
 * logged and its name remembered, so LoadAsset does not parse it again.
 */
#include "engine/scene/resources.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/base/bounded_file.h"
#include "engine/base/log.h"
#include "engine/scene/content_limits.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template.h"
#include "engine/scene/type_registry.h"

namespace engine {

void Resources::AddContentDir(const std::filesystem::path& folder) {
  std::error_code error;
  if (!std::filesystem::is_directory(folder, error)) {
    Log::Error(fmt::format("Content folder {} does not exist", folder.string()));
    return;
  }
  std::vector<std::filesystem::path> files;
  std::vector<std::filesystem::path> images;
  // Stepped by hand: the range form throws on a folder it may not enter
  std::filesystem::recursive_directory_iterator it(
      folder, std::filesystem::directory_options::skip_permission_denied, error);
  // A failed increment(error) ends the walk, and the files gathered until then are still indexed
  // below. kindError is separate so that one unreadable entry is skipped without stopping the
  // loop.
  for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    std::string extension = it->path().extension().string();
    if (extension == ".json") files.push_back(it->path());
    if (extension == ".png" || extension == ".jpg" || extension == ".jpeg") {
      images.push_back(it->path());
    }
  }
  if (error) {
    Log::Error(
        fmt::format("Content folder {} cannot be read: {}", folder.string(), error.message()));
  }
  folders_.push_back(folder.string());
  if (files.empty()) {
    Log::Error(fmt::format("Content folder {} holds no content (.json) files", folder.string()));
  }
  // Directory order is unspecified, so sorting decides which file keeps a name used twice: of
  // a/door.json and b/door.json, the first is indexed and the second only gets a warning. Names
  // from earlier calls win over both, since emplace leaves an existing entry alone.
  std::sort(files.begin(), files.end());
  std::sort(images.begin(), images.end());
  // Images have their own table, so door.png and door.json do not clash. Of icon.jpg and icon.png,
  // the first in sorted order, icon.jpg, is kept.
  for (const auto& image : images) images_.emplace(image.stem().string(), image);
  for (const auto& file : files) {
    std::string name = file.stem().string();
    auto [it, added] = index_.emplace(name, file);
    // Meeting the identical path again, as when a folder is added twice, is no clash.
    if (!added && it->second != file) {
      Log::Warning(fmt::format("Content name '{}' is used by {} and {}; keeping the first", name,
                               it->second.string(), file.string()));
    }
  }
}

// Refuses a clashing name instead of keeping the first, because LoadAsset goes by name alone and
// would return the other file's asset.
Asset* Resources::LoadContentFile(const std::filesystem::path& file) {
  const std::string name = file.stem().string();
  std::error_code error;
  if (auto known = index_.find(name); known != index_.end()) {
    // Compares the files themselves, so another spelling of the same path is accepted. On an error
    // it returns false, and the name counts as taken.
    if (!std::filesystem::equivalent(known->second, file, error)) {
      Log::Error(fmt::format("{}: the name '{}' is already used by {}; give the file another name",
                             file.string(), name, known->second.string()));
      return nullptr;
    }
  } else if (loaded_.contains(name)) {
    // Loaded but not indexed means the asset came through Add and has no file to compare with.
    Log::Error(
        fmt::format("{}: the name '{}' is already used by the game's content; give the "
                    "file another name",
                    file.string(), name));
    return nullptr;
  } else {
    index_.emplace(name, file);
  }
  return LoadAsset(name);
}

// Also true for an indexed file that cannot be loaded, so LoadAsset may still return null for the
// name.
bool Resources::Exists(std::string_view name) const {
  return loaded_.contains(name) || index_.contains(name);
}

std::filesystem::path Resources::FileOf(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? std::filesystem::path() : it->second;
}

std::optional<std::filesystem::path> Resources::FindImage(std::string_view name) const {
  auto it = images_.find(name);
  if (it == images_.end()) return std::nullopt;
  return it->second;
}

void Resources::Add(std::unique_ptr<Asset> asset) {
  std::unique_ptr<Asset>& slot = loaded_[asset->name()];
  // The old asset is kept, not destroyed, because LoadAsset has handed out raw pointers to it.
  if (slot) replaced_.push_back(std::move(slot));
  slot = std::move(asset);
}

Asset* Resources::LoadAsset(std::string_view name) {
  // The cache comes first, so an asset given to Add wins over an indexed file of the same name,
  // even one that has failed before.
  if (auto it = loaded_.find(name); it != loaded_.end()) return it->second.get();
  auto file = index_.find(name);
  if (file == index_.end()) {
    Log::Error(fmt::format("There is no content named '{}' ({})", name, FolderList()));
    return nullptr;
  }
  // A broken file is reported once, not on every lookup
  if (std::find(failed_.begin(), failed_.end(), name) != failed_.end()) return nullptr;
  Asset* asset = LoadFile(std::string(name), file->second);
  if (!asset) failed_.emplace_back(name);
  return asset;
}

std::string Resources::FolderList() const {
  if (folders_.empty()) return "no content folder is given";
  std::string list;
  for (const std::string& folder : folders_) list += (list.empty() ? "" : ", ") + folder;
  return (folders_.size() == 1 ? "content folder " : "content folders ") + list;
}

void Resources::ReportWrongType(const Asset& asset, const std::type_info& wanted) const {
  const std::string file = asset.file().empty() ? "" : asset.file().string() + ": ";
  Log::Error(fmt::format("{}Content '{}' is a {}, not a {}", file, asset.name(),
                         types_.DisplayName(typeid(asset)), types_.DisplayName(wanted)));
}

namespace {

// Thrown by the parser's callback to stop at once: the nesting it refuses is what would exhaust
// the stack of every recursive pass over the document later
struct TooDeep {};

}  // namespace

Asset* Resources::LoadFile(const std::string& name, const std::filesystem::path& file) {
  const std::string path = file.string();
  std::string text;
  if (std::string problem = ReadBoundedFile(file, limits::kContentFileBytes, text);
      !problem.empty()) {
    Log::Error(fmt::format("{}: the file cannot be read: {}", path, problem));
    return nullptr;
  }
  nlohmann::json document;
  try {
    nlohmann::json::parser_callback_t depthCheck = [](int depth, nlohmann::json::parse_event_t,
                                                      nlohmann::json&) {
      // Returning false would only discard the value and let the parser go on, so stopping takes a
      // throw.
      if (depth > limits::kJsonDepth) throw TooDeep{};
      return true;
    };
    document = nlohmann::json::parse(text, depthCheck, /*allow_exceptions=*/true,
                                     /*ignore_comments=*/true);
  } catch (const TooDeep&) {
    Log::Error(fmt::format("{}: not valid content: arrays and objects nest more than {} deep", path,
                           limits::kJsonDepth));
    return nullptr;
  } catch (const nlohmann::json::exception& error) {
    // The library's own prefix ("[json.exception.parse_error.101] ") means nothing to a designer;
    // numbers too large for any field ("number overflow") arrive here too
    std::string_view problem = error.what();
    if (auto end = problem.find("] "); end != std::string_view::npos) {
      problem.remove_prefix(end + 2);
    }
    Log::Error(fmt::format("{}: not valid JSON: {}", path, problem));
    return nullptr;
  }
  std::unique_ptr<Asset> asset;
  // On a document that is not an object, find gives end() and contains gives false, so a top-level
  // array or number falls through to the last error. With several of the keys present, template
  // wins over scene, and scene over asset.
  if (auto it = document.find("template"); it != document.end()) {
    if (!it->is_object()) {
      Log::Error(
          fmt::format("{}: template: expected an object description, got {}", path, it->dump()));
      return nullptr;
    }
    // The single object is wrapped in an array, so Template receives a list of objects for both
    // kinds.
    asset = std::make_unique<Template>(file, nlohmann::json::array({*it}), false);
  } else if (auto scene = document.find("scene"); scene != document.end()) {
    // A scene that is not an object yields end() too, so one check covers both that and a missing
    // objects key.
    auto objects = scene->is_object() ? scene->find("objects") : scene->end();
    if (objects == scene->end() || !objects->is_array()) {
      Log::Error(fmt::format("{}: scene: expected {{\"objects\": [...]}}", path));
      return nullptr;
    }
    asset = std::make_unique<Template>(file, *objects, true);
  } else if (document.contains("asset")) {
    // Returns directly because LoadConfiguration names and caches the asset itself.
    return LoadConfiguration(name, path, document);
  } else {
    Log::Error(fmt::format(
        "{}: expected a JSON object with a \"template\", \"scene\" or \"asset\" key", path));
    return nullptr;
  }
  asset->SetName(name);
  Asset* raw = asset.get();
  loaded_[name] = std::move(asset);
  return raw;
}

Asset* Resources::LoadConfiguration(const std::string& name, const std::string& file,
                                    const nlohmann::json& document) {
  // The document is const, so the key must exist here; LoadFile has checked that with contains.
  const nlohmann::json& kind = document["asset"];
  const TypeRegistry::Entry* entry =
      kind.is_string() ? types_.Find(kind.get<std::string>()) : nullptr;
  if (!entry || !entry->isAsset) {
    Log::Error(entry ? fmt::format("{}: asset: '{}' is a component type, not an asset type", file,
                                   entry->name)
                     : fmt::format("{}: asset: unknown asset type {}", file, kind.dump()));
    return nullptr;
  }
  std::unique_ptr<Object> created = entry->create();
  // The cast relies on the isAsset check above.
  auto* asset = static_cast<Asset*>(created.release());
  asset->SetName(name);
  asset->SetFile(file);
  // Cached before its fields are read, so assets that name each other do not recurse forever
  loaded_[name].reset(asset);
  static const nlohmann::json kNoFields = nlohmann::json::object();
  auto fields = document.find("fields");
  // A malformed fields value still returns the cached asset, with its fields as create left them,
  // so the name does not count as failed.
  if (fields != document.end() && !fields->is_object()) {
    Log::Error(fmt::format("{}: fields: expected an object of field values, got {}", file,
                           fields->dump()));
    return asset;
  }
  ReadContext context;
  context.file = file;
  context.objectPath = name;
  context.owner = entry->name;
  context.resources = this;
  // Assets are read without a scene around them, so every object reference is refused with this
  // message.
  context.resolve = [](const nlohmann::json&, std::string& error) -> Object* {
    error = "an asset cannot refer to objects of a scene";
    return nullptr;
  };
  // Without a fields key the reader gets an empty object, so the type's read function still runs.
  FieldReader reader(fields == document.end() ? kNoFields : *fields, context);
  entry->read(*asset, reader);
  reader.RejectUnknownKeys();
  return asset;
}

}  // namespace engine
