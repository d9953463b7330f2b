/*
 * Reports problems in content fields and resolves the assets those fields refer to. The checks
 * send their errors through Fail, which counts them before Report adds the location from the
 * shared context. A failed check returns normally, so reading can go on and report further fields.
 */
#include "engine/scene/field_reader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>

#include "engine/scene/resources.h"
#include "engine/scene/type_registry.h"

namespace engine {

void FieldReader::Report(LogLevel level, const std::string& field,
                         const std::string& message) const {
  // Empty parts vanish along with their separators: file "a.json", path "Gate", no owner and field
  // "width" give "a.json: Gate: width: ...".
  std::string where = context_.objectPath.empty() ? "" : context_.objectPath + ": ";
  std::string owner = context_.owner.empty() ? "" : context_.owner + ".";
  Log::Write(level, fmt::format("{}: {}{}{}: {}", context_.file, where, owner, field, message));
}

void FieldReader::Fail(const std::string& field, const std::string& message) const {
  if (context_.errorCount) ++*context_.errorCount;
  Report(LogLevel::Error, field, message);
}

void FieldReader::RequireImage(std::string_view field, std::string& image) const {
  // An empty name asks for no image, and without resources there is nothing to check against, so
  // both pass.
  if (image.empty() || !context_.resources || context_.resources->FindImage(image)) return;
  Fail(Path(field),
       fmt::format("there is no image named '{}' ({})", image, context_.resources->FolderList()));
  // Cleared only after the message has quoted the name; the field then reads as having no image.
  image.clear();
}

void FieldReader::RejectUnknownKeys(std::initializer_list<std::string_view> alsoKnown) const {
  // On an array, items() would offer the indices as keys.
  if (!fields_.is_object()) return;
  // Call this once the fields are declared, or valid keys would be reported as unknown.
  std::vector<std::string_view> known(declared_);
  known.insert(known.end(), alsoKnown.begin(), alsoKnown.end());
  for (const auto& [key, value] : fields_.items()) {
    if (std::find(known.begin(), known.end(), key) != known.end()) continue;
    Fail(prefix_ + key, known.empty()
                            ? std::string("not a known field (there are no fields here)")
                            : fmt::format("not a known field (known: {})", fmt::join(known, ", ")));
  }
}

Asset* FieldReader::ResolveAsset(const nlohmann::json& value, const std::string& field) const {
  // A resolver in the context replaces the lookup by name entirely: it gets the raw value, string
  // or not, and its failure is final.
  if (context_.resolveAsset) {
    std::string error;
    Asset* asset = context_.resolveAsset(value, error);
    if (!asset) Fail(field, error.empty() ? "cannot resolve the asset" : error);
    return asset;
  }
  if (!value.is_string()) {
    Fail(field, "expected the name of an asset, got " + Describe(value));
    return nullptr;
  }
  const std::string name = value.get<std::string>();
  // Asking first lets a missing name and a failed load give different messages.
  if (!context_.resources || !context_.resources->Exists(name)) {
    Fail(field, "there is no asset named '" + name + "'");
    return nullptr;
  }
  Asset* asset = context_.resources->LoadAsset(name);
  if (!asset) Fail(field, "the asset '" + name + "' could not be loaded");
  return asset;
}

std::string FieldReader::TypeName(const std::type_info& type) const {
  return context_.resources ? context_.resources->types().DisplayName(type) : DemangledName(type);
}

// A null object fails every cast and gives null.
GameObject* FieldReader::HolderOf(Object* object) {
  if (auto* gameObject = dynamic_cast<GameObject*>(object)) return gameObject;
  if (auto* component = dynamic_cast<Component*>(object)) return &component->gameObject();
  if (auto* transform = dynamic_cast<Transform*>(object)) return transform->gameObject();
  return nullptr;
}

std::string FieldReader::Describe(const nlohmann::json& value) {
  std::string text = value.dump();
  // 57 characters plus three dots keep the result at 60.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

}  // namespace engine
