/*
 * Builds the labels that error lines carry; the component form extends its object's label, so both
 * take the file prefix from one place.
 */
#include "engine/scene/describe.h"

#include <typeinfo>

#include "engine/scene/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/object_world.h"

namespace engine {

std::string Describe(const GameObject& object) {
  const std::string& file = object.contentFile();
  return file.empty() ? object.Path() : file + ": " + object.Path();
}

std::string Describe(const Component& component) {
  return Describe(component.gameObject()) + " (" +
         component.objectWorld().types().DisplayName(typeid(component)) + ")";
}

std::string Describe(const Asset& asset) {
  return asset.file().empty() ? asset.name() : asset.file().string() + ": " + asset.name();
}

}  // namespace engine
