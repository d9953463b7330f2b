/*
 * Reports field errors with their location and looks up assets by name for the field reader's
 * templates. ResolveAsset reports its own failures through Fail, so a caller that gets null must
 * not report again.
 */
#include "engine/field_reader.h"

#include <fmt/format.h>

#include "engine/log.h"
#include "engine/resources.h"

namespace engine {

void FieldReader::Fail(const std::string& field, const std::string& message) const {
  if (context_.errorCount) ++*context_.errorCount;
  std::string where = context_.objectPath.empty() ? "" : context_.objectPath + ": ";
  std::string owner = context_.owner.empty() ? "" : context_.owner + ".";
  Log::Error(fmt::format("{}: {}{}{}: {}", context_.file, where, owner, field, message));
}

Asset* FieldReader::ResolveAsset(const std::string& name, const std::string& field) const {
  if (!context_.resources || !context_.resources->Exists(name)) {
    Fail(field, "there is no asset named '" + name + "'");
    return nullptr;
  }
  Asset* asset = context_.resources->LoadAsset(name);
  if (!asset) Fail(field, "the asset '" + name + "' could not be loaded");
  return asset;
}

std::string FieldReader::Describe(const nlohmann::json& value) {
  std::string text = value.dump();
  // Cuts long values to 57 characters plus three dots, 60 in all, to keep messages short.
  if (text.size() > 60) text = text.substr(0, 57) + "...";
  return text;
}

}  // namespace engine
