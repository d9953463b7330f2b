// Textures by content name, loaded on first use; a missing or unreadable image is reported
// once and draws as plain white.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

class Resources;

class GlTextureCache {
 public:
  GlTextureCache() = default;
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // Makes the plain white texture; call with a current GL context
  void Create();
  // The texture of that name, or the white one
  unsigned Get(std::string_view name, const Resources& resources);

 private:
  unsigned white_ = 0;
  std::map<std::string, unsigned, std::less<>> textures_;
};

}  // namespace engine
