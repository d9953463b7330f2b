// The GLSL of the GL renderer. Written as "#version 330 core" within what GLSL ES 3.00 also
// accepts (no implicit conversions, no precision-dependent code), so that a GLES port only
// swaps the version line and adds default precisions.
#pragma once

namespace engine::gl_shaders {

// Meshes: colour times texture, optionally lit by the directional light with a soft shadow
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Depth only, into the shadow map
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Geometry built on the CPU each frame (lines, particles)
extern const char* const kDynamicVertex;
extern const char* const kDynamicFragment;

}  // namespace engine::gl_shaders
