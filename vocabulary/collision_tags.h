// Collision tags the game compares, the layer table and the scene build indices.
#pragma once

#include <cstdint>
#include <string_view>

namespace Tags {
inline constexpr std::string_view Crewmate = "Crewmate";
inline constexpr std::string_view Imposter = "Imposter";
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view TriggerEnemy = "TriggerEnemy";
}  // namespace Tags

// Layer numbers; a layer's mask is 1 shifted left by its number
enum class Layer : int32_t {
  Default = 0,
  TransparentFX = 1,
  Ignore_Raycast = 2,
  Water = 4,
  UI = 5,
  Wall = 8,
  Player = 9,
  Hatch = 10,
  Ceiling = 11,
  Door = 12,
  Hiden = 13,
  ColliderPlayer = 14,
  Enemy = 15,
  Door2 = 16,
  Laser = 17,
};

constexpr uint32_t LayerMask(Layer layer) {
  return 1u << static_cast<int32_t>(layer);
}

// Build indices of the two scenes
namespace SceneIndex {
inline constexpr int Loading = 0;
inline constexpr int Main = 1;
}  // namespace SceneIndex
