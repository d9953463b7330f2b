/*
 * Turns a screenshot request into a logged error naming the path, and writes no file.
 */
#include "engine/render/null_renderer.h"

#include <fmt/format.h>

#include "engine/base/log.h"

namespace engine {

bool NullRenderer::SaveScreenshot(const std::filesystem::path& path) {
  Log::Error(
      fmt::format("Cannot save the screenshot {}: a headless run draws no image", path.string()));
  return false;
}

}  // namespace engine
