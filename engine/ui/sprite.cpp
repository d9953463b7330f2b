#include "engine/ui/sprite.h"

#include <stb/stb_image.h>

#include <filesystem>
#include <map>

#include "engine/scene/resources.h"

namespace engine {

// Only the size is read here, from the file's header; the renderer loads the pixels
std::optional<glm::vec2> ImageSize(const Resources& resources, const std::string& name) {
  static std::map<std::filesystem::path, std::optional<glm::vec2>> sizes;
  auto path = resources.FindImage(name);
  if (!path) return std::nullopt;
  auto [it, added] = sizes.try_emplace(*path);
  if (added) {
    int width = 0, height = 0, channels = 0;
    if (stbi_info(path->string().c_str(), &width, &height, &channels) && width > 0 && height > 0) {
      it->second = glm::vec2(width, height);
    }
  }
  return it->second;
}

}  // namespace engine
