// Bounds on content, generous for real levels, so that no file can exhaust the stack, the memory
// or the patience of the loader. docs/content.md lists them for designers.
#pragma once

#include <cstddef>

namespace engine::limits {

// One content or level file
inline constexpr std::size_t kContentFileBytes = 8 * 1024 * 1024;
// Arrays and objects inside one another in a JSON file
inline constexpr int kJsonDepth = 256;
// Objects inside one another, counting the objects of nested template instances
inline constexpr int kHierarchyDepth = 64;
// Objects one build (a scene, a level, one instance) may create, instances included
inline constexpr int kObjectsPerBuild = 50000;
// Largest distance from the parent and largest scale an object may be given
inline constexpr float kPosition = 100000.0f;
inline constexpr float kScale = 10000.0f;
// Particles one particle system may hold at once
inline constexpr int kParticles = 10000;

}  // namespace engine::limits
