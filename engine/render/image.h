// An RGBA picture in memory, read from and written to image files (textures, screenshots).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

struct Image {
  int width = 0;
  int height = 0;
  // Four bytes a pixel, rows from the top
  std::vector<uint8_t> pixels;

  // PNG, JPEG and the other formats stb_image reads; nullopt, with the error logged, otherwise
  static std::optional<Image> Load(const std::filesystem::path& path);
  // False, with the error logged, when the file cannot be written
  bool SavePng(const std::filesystem::path& path) const;
  // Turns the rows upside down: GL counts rows from the bottom
  void FlipRows();
};

}  // namespace engine
