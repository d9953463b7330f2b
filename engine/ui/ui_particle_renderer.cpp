/*
 * Draws a sibling ParticleSystem's particles as untextured squares, each cut to a circle by a mask
 * whose radius is half its side. Positions are taken relative to the object's own, z is dropped
 * and the layout rectangle plays no part; without a ParticleSystem nothing is added.
 */
#include "engine/ui/ui_particle_renderer.h"

#include <algorithm>

#include "engine/render/particle_system.h"
#include "engine/scene/transform.h"

namespace engine {

void UIParticleRenderer::PopulateMesh(UiMesh& mesh, const Rect& /*rect*/) {
  const auto* system = GetComponent<ParticleSystem>();
  if (!system) return;
  const glm::vec3 origin = transform().position();
  mesh.SetTexture({});
  for (const Particle& particle : system->particles()) {
    const glm::vec3 local = particle.position - origin;
    const float half = particle.size * 0.5f;
    const Rect dot{local.x - half, local.y - half, half * 2.0f, half * 2.0f};
    const UiMask round{dot, half, 0.0f};
    glm::vec4 tint = particle.color * color;
    // A particle aged 0.5 of a lifetime of 2 keeps 0.75 of its alpha; a lifetime of 0 skips the
    // division.
    if (system->fadeOut && particle.lifetime > 0.0f) {
      tint.a *= std::clamp(1.0f - particle.age / particle.lifetime, 0.0f, 1.0f);
    }
    mesh.AddQuad(dot, tint, {0, 0, 1, 1}, &round);
  }
}

}  // namespace engine
