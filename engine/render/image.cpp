/*
 * Decodes image files into RGBA bytes and encodes such bytes as PNG, with stb's implementation
 * compiled into this source. Load fills the buffer, FlipRows reorders it in place, and SavePng
 * checks its size before handing it to the encoder. Failures are logged with the path and told to
 * the caller through the return value.
 */
#include "engine/render/image.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/output_file.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace engine {

std::optional<Image> Image::Load(const std::filesystem::path& path) {
  int width = 0, height = 0, channels = 0;
  // The final 4 makes stb deliver four channels whatever the file holds; `channels` receives the
  // file's own count, so it must not size the buffer.
  stbi_uc* data = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
  if (!data) {
    Log::Error(fmt::format("Cannot read the image {}: {}", path.string(), stbi_failure_reason()));
    return std::nullopt;
  }
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(data, data + static_cast<size_t>(width) * height * 4);
  stbi_image_free(data);
  return image;
}

bool Image::SavePng(const std::filesystem::path& path) const {
  // The encoder reads height rows of width * 4 bytes, so a shorter buffer would be overrun: 2 x 3
  // needs exactly 24 bytes.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    Log::Error(fmt::format("Cannot write the image {}: it holds no picture", path.string()));
    return false;
  }
  // Opened as the game's other outputs are: a pipe with no reader must not hold the game
  std::string error;
  OutputFile file = OpenOutputFile(path, error);
  if (!file) {
    Log::Error(fmt::format("Cannot write the image {}: {}", path.string(), error));
    return false;
  }
  const auto write = [](void* context, void* data, int size) {
    std::fwrite(data, 1, static_cast<size_t>(size), static_cast<std::FILE*>(context));
  };
  if (!stbi_write_png_to_func(write, file.get(), width, height, 4, pixels.data(), width * 4)) {
    Log::Error(fmt::format("Cannot write the image {}", path.string()));
    return false;
  }
  // Buffered bytes may reach the file only on closing, so success waits for it.
  if (!CloseOutputFile(file, error)) {
    Log::Error(fmt::format("Cannot write the image {}: {}", path.string(), error));
    return false;
  }
  return true;
}

void Image::FlipRows() {
  const size_t row = static_cast<size_t>(width) * 4;
  // Height 5 swaps rows 0 and 4, then 1 and 3, leaving row 2; height 0 swaps nothing.
  for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(top * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                     pixels.begin() + static_cast<std::ptrdiff_t>(bottom * row));
  }
}

}  // namespace engine
