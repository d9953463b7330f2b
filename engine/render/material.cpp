#include "engine/render/material.h"

#include <fmt/format.h>

#include <memory>

#include "engine/scene/resources.h"

namespace engine {

Material& CopyMaterial(const Material* source, Resources& resources) {
  auto copy = std::make_unique<Material>();
  if (source) {
    copy->color = source->color;
    copy->texture = source->texture;
    copy->textureOffset = source->textureOffset;
    copy->textureScale = source->textureScale;
    copy->lit = source->lit;
    copy->transparent = source->transparent;
  }
  // A name no content file can take keeps the copy from replacing a loaded asset
  copy->SetName(
      fmt::format("{} (Instance {})", source ? source->name() : "Default", copy->GetInstanceID()));
  Material& kept = *copy;
  resources.Add(std::move(copy));
  return kept;
}

}  // namespace engine
