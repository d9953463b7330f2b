// A full-screen tutorial tint over the UI with a rectangular hole over one target element:
// taps pass through only inside the hole, so the player can press nothing but that element.
// Registered for content as "GuideMask".
#pragma once

#include <glm/vec2.hpp>

#include "core/tutorial/ui_mesh_builder.h"
#include "engine/render/camera.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace Orvane::Core::Runtime::Tutorial {

class GuideMask : public engine::Graphic,
                  public engine::UiMeshSource,
                  public engine::RaycastFilter {
 public:
  // The mask registered by Init
  static inline engine::Ref<GuideMask> Self;

  // Authored child rectangle that is laid over the target; taps inside it pass through
  engine::Ref<engine::RectTransform> _targetArea;
  // The scene's main camera
  engine::Ref<engine::Camera> camera;

  void Init();
  // Shows the mask with a hole over the target, or without a hole for null
  void Play(engine::RectTransform* target);
  void Close();
  // Moves the hole to where the target is now; the mesh is rebuilt only if the hole moved
  void RefreshView();

  // Takes the tap (true) everywhere but inside the open hole's target area
  bool IsRaycastLocationValid(glm::vec2 screenPoint) const override;
  // Eight vertices around the hole and eight triangles, two per band around it
  void OnPopulateMesh(UiMeshBuilder& toFill) const;
  // Draws the built mesh, building it again first when it is out of date
  void PopulateMesh(engine::UiMesh& mesh, const engine::Rect& rect) override;
  void SetAllDirty() { dirty_ = true; }

  void Awake() override;
  void LateUpdate() override;

  // The rectangle that forms the hole: the target area while it is over a target, else null
  engine::RectTransform* target() const { return _target.get(); }
  // The hole's corners in the mask's own space; both (0, 0) without a hole
  glm::vec2 targetMin() const { return _targetMin; }
  glm::vec2 targetMax() const { return _targetMax; }
  bool dirty() const { return dirty_; }
  // How often the mesh has been built
  int rebuildCount() const { return rebuildCount_; }
  const UiMeshBuilder& mesh() const { return mesh_; }

  template <class V>
  void Reflect(V& v) {
    Graphic::Reflect(v);
    v("_targetArea", _targetArea);
  }

 private:
  // The hole is open while the area is over a live, active target
  bool HoleOpen() const;
  void PlaceAreaOver(const engine::RectTransform& target);

  engine::Ref<engine::RectTransform> _target;
  glm::vec2 _targetMin{0.0f};
  glm::vec2 _targetMax{0.0f};
  // The element Play was given, which the area follows every frame
  engine::Ref<engine::RectTransform> followed_;
  UiMeshBuilder mesh_;
  bool dirty_ = true;
  engine::Rect builtRect_;
  glm::vec4 builtColor_{0.0f};
  int rebuildCount_ = 0;
};

}  // namespace Orvane::Core::Runtime::Tutorial
