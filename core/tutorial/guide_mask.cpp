#include "core/tutorial/guide_mask.h"

#include <glm/common.hpp>

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"
#include "engine/ui/canvas.h"

namespace Orvane::Core::Runtime::Tutorial {
namespace {

using engine::Rect;
using engine::UiLayout;

// Where the area is parked without a target: far outside the screen
constexpr glm::vec2 kParkedPosition{1000.0f, 1000.0f};

// An element's rectangle in the units of another canvas, through the screen when they differ
Rect OnCanvas(const UiLayout& from, const engine::Canvas* to) {
  Rect rect = from.canvasRect();
  if (!from.canvas || !to || from.canvas == to) return rect;
  glm::vec2 a = to->ScreenToCanvas(from.canvas->CanvasToScreen({rect.x, rect.y}));
  glm::vec2 b =
      to->ScreenToCanvas(from.canvas->CanvasToScreen({rect.x + rect.width, rect.y + rect.height}));
  glm::vec2 low = glm::min(a, b), high = glm::max(a, b);
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

bool ActiveAndAlive(const engine::Ref<engine::RectTransform>& rect) {
  return rect && rect->gameObject().activeInHierarchy();
}

}  // namespace

void GuideMask::Init() {
  camera = engine::Camera::Main(objectWorld());
  Self = this;
}

void GuideMask::Awake() {
  Init();
}

void GuideMask::LateUpdate() {
  RefreshView();
}

void GuideMask::Play(engine::RectTransform* target) {
  gameObject().SetActive(true);
  if (target && !_targetArea) {
    engine::Log::Error(engine::Describe(*this) +
                       ": no target area to lay over the target; shown without a hole");
    target = nullptr;
  }
  followed_ = target;
  if (!target) {
    _target = nullptr;
    if (_targetArea) _targetArea->anchoredPosition = kParkedPosition;
    return;
  }
  // The engine lays rectangles out when they are read, so no layout pass needs forcing here
  PlaceAreaOver(*target);
  _target = _targetArea;
  RefreshView();
}

void GuideMask::Close() {
  gameObject().SetActive(false);
}

void GuideMask::PlaceAreaOver(const engine::RectTransform& target) {
  engine::RectTransform& area = *_targetArea;
  area.anchorMax = target.anchorMax;
  area.anchorMin = target.anchorMin;
  area.anchoredPosition = target.anchoredPosition;
  // Rectangles are flat here: the anchored position is all there is of a 3-D one
  area.SetOffsets(area.offsetMin(), target.offsetMax());
  area.SetOffsets(target.offsetMin(), area.offsetMax());
  area.pivot = target.pivot;

  // Then the area is moved and sized to cover the target on the canvas, whatever lies between
  // them and the canvas; computed from scratch each time so that a still target gives the same
  // numbers every frame
  const engine::Transform* parent = area.transform().parent();
  if (!parent) return;
  UiLayout outer = engine::RectTransform::LayoutOf(*parent->gameObject());
  glm::vec2 scale = outer.space.scale * glm::vec2(area.transform().localScale());
  if (scale.x == 0.0f || scale.y == 0.0f) return;
  Rect wanted = OnCanvas(target.layout(), outer.canvas);
  glm::vec2 parentMin(outer.rect.x, outer.rect.y);
  glm::vec2 parentSize(outer.rect.width, outer.rect.height);
  glm::vec2 size = glm::abs(glm::vec2(wanted.width, wanted.height) / scale);
  area.sizeDelta = size - parentSize * (area.anchorMax - area.anchorMin);
  // A mirroring scale puts the pivot's share of the rectangle on the other side
  glm::vec2 share(scale.x > 0.0f ? area.pivot.x : 1.0f - area.pivot.x,
                  scale.y > 0.0f ? area.pivot.y : 1.0f - area.pivot.y);
  glm::vec2 pivotOnCanvas =
      glm::vec2(wanted.x, wanted.y) + glm::vec2(wanted.width, wanted.height) * share;
  glm::vec2 anchorPoint =
      parentMin + parentSize * (area.anchorMin + (area.anchorMax - area.anchorMin) * area.pivot);
  area.anchoredPosition = (pivotOnCanvas - outer.space.origin) / outer.space.scale - anchorPoint;
}

bool GuideMask::HoleOpen() const {
  return ActiveAndAlive(_target) && ActiveAndAlive(followed_);
}

void GuideMask::RefreshView() {
  glm::vec2 newMin(0.0f), newMax(0.0f);
  UiLayout own = engine::RectTransform::LayoutOf(gameObject());
  if (HoleOpen() && own.space.scale.x != 0.0f && own.space.scale.y != 0.0f) {
    PlaceAreaOver(*followed_);
    Rect bounds = OnCanvas(_target->layout(), own.canvas);
    glm::vec2 a = (glm::vec2(bounds.x, bounds.y) - own.space.origin) / own.space.scale;
    glm::vec2 b =
        (glm::vec2(bounds.x + bounds.width, bounds.y + bounds.height) - own.space.origin) /
        own.space.scale;
    newMin = glm::min(a, b);
    newMax = glm::max(a, b);
  }
  if (newMin != _targetMin || newMax != _targetMax) {
    _targetMin = newMin;
    _targetMax = newMax;
    SetAllDirty();
  }
}

bool GuideMask::IsRaycastLocationValid(glm::vec2 screenPoint) const {
  // A hole that is not drawn lets nothing through, wherever the area happens to be
  return !(HoleOpen() && _target->ContainsScreenPoint(screenPoint));
}

void GuideMask::OnPopulateMesh(UiMeshBuilder& toFill) const {
  toFill.Clear();
  Rect rect = engine::RectTransform::LayoutOf(gameObject()).rect;
  // The outer corners take the rectangle as centred on its pivot
  float w = rect.width * 0.5f, h = rect.height * 0.5f;
  const glm::vec2 min = _targetMin, max = _targetMax;
  const glm::vec2 positions[8] = {{-w, -h},       {min.x, min.y}, {max.x, min.y}, {w, -h},
                                  {max.x, max.y}, {w, h},         {min.x, max.y}, {-w, h}};
  for (const glm::vec2& position : positions) toFill.AddVert(position, color, {0.0f, 0.0f});
  // Bottom, right, top and left bands; the hole itself stays empty
  toFill.AddTriangle(0, 1, 2);
  toFill.AddTriangle(2, 3, 0);
  toFill.AddTriangle(3, 2, 4);
  toFill.AddTriangle(4, 5, 3);
  toFill.AddTriangle(6, 7, 5);
  toFill.AddTriangle(5, 4, 6);
  toFill.AddTriangle(7, 6, 1);
  toFill.AddTriangle(1, 0, 7);
}

void GuideMask::PopulateMesh(engine::UiMesh& mesh, const engine::Rect& rect) {
  if (dirty_ || rect != builtRect_ || color != builtColor_) {
    OnPopulateMesh(mesh_);
    builtRect_ = rect;
    builtColor_ = color;
    dirty_ = false;
    ++rebuildCount_;
  }
  mesh.SetTexture({});
  mesh_.FillMesh(mesh);
}

}  // namespace Orvane::Core::Runtime::Tutorial
