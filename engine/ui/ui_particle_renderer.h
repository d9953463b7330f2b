// Draws the particles of a ParticleSystem on the same object as round dots on the UI canvas, so
// that an effect can play over the UI (a tap's sparkle). The particle system's units are then
// canvas units: a particle at the object's own position is drawn at the object's pivot. Put the
// object on a layer that no camera draws, so that the 3D pass leaves its particles alone.
#pragma once

#include "engine/ui/graphic.h"
#include "engine/ui/ui_mesh.h"

namespace engine {

class UIParticleRenderer : public Graphic, public UiMeshSource {
 public:
  void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
};

}  // namespace engine
