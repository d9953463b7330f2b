/*
 * Builds a copy of the content with every root switched off, and destroys those roots again with
 * the object, so the world must outlive it.
 */
#include "app/asleep_build.h"

#include <nlohmann/json.hpp>

#include "engine/scene/template.h"
#include "engine/scene/template_builder.h"
#include "engine/world.h"

namespace app {

AsleepBuild::AsleepBuild(engine::World& world, const engine::Template& content) : world_(world) {
  // A deep copy: clearing "active" below leaves the caller's template untouched.
  nlohmann::json roots = content.roots();
  for (nlohmann::json& root : roots) root["active"] = false;
  engine::Template asleep(content.file(), std::move(roots), content.isScene());
  asleep.SetName(content.name());
  engine::TemplateBuilder builder(world);
  roots_ = builder.Build(asleep, nullptr);
  errors_ = builder.errorCount();
}

AsleepBuild::~AsleepBuild() {
  for (engine::GameObject* root : roots_) world_.DestroyImmediate(root);
}

}  // namespace app
