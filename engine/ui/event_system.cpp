/*
 * Turns pointer and text events into calls on UI controls. A press is raycast to a graphic, passed
 * up to a control and kept in presses_ under its pointer id; later moves and the release look it
 * up there, and a release over the same control becomes a click. Control handlers run through
 * ObjectWorld::Invoke. Tap skips the raycast and the press list, so it repeats by hand the checks
 * that a real press would meet on the way.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/scene/object_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/input_field.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_elements.h"

namespace engine {
namespace {

bool Contains(const Rect& rect, glm::vec2 point) {
  return point.x >= rect.x && point.x <= rect.x + rect.width && point.y >= rect.y &&
         point.y <= rect.y + rect.height;
}

// One live, enabled filter that rejects the point is enough to make the graphic miss the press.
// Filters get the raw screen point, not canvas units.
bool FiltersAgree(const GameObject& object, glm::vec2 screenPoint) {
  for (const auto& component : object.components()) {
    const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
    if (filter && component->IsAlive() && component->enabled() &&
        !filter->IsRaycastLocationValid(screenPoint)) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string_view Describe(TapResult result) {
  switch (result) {
    case TapResult::Clicked:
      return "clicked";
    case TapResult::Absent:
      return "there is no such object";
    case TapResult::NoControl:
      return "the object has no control to click";
    case TapResult::Inactive:
      return "the object, its control or its canvas is not active";
    case TapResult::NotInteractable:
      return "the control does not take input now";
  }
  return "unknown";
}

Graphic* EventSystem::Raycast(glm::vec2 screenPoint) const {
  std::vector<UiElement> elements = CollectUiElements(world_);
  // Elements come in drawing order, so walking backwards meets the topmost one first.
  for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
    if (!it->group.blocksRaycasts || !IsRaycastTarget(*it->graphic)) continue;
    glm::vec2 canvasPoint = it->layout.canvas->ScreenToCanvas(screenPoint);
    if (!Contains(it->layout.canvasRect(), canvasPoint)) continue;
    if (!FiltersAgree(it->graphic->gameObject(), screenPoint)) continue;
    return it->graphic;
  }
  return nullptr;
}

Selectable* EventSystem::ControlFor(const Graphic* graphic) {
  if (!graphic) return nullptr;
  // The walk starts at the graphic's own object. Disabled controls are passed over, so a press can
  // reach an enabled control further up.
  for (const Transform* node = &graphic->transform(); node; node = node->parent()) {
    for (const auto& component : node->gameObject()->components()) {
      auto* control = dynamic_cast<Selectable*>(component.get());
      if (control && control->IsAlive() && control->isActiveAndEnabled()) return control;
    }
  }
  return nullptr;
}

bool EventSystem::PointerDown(const PointerEvent& event) {
  // A pointer that went down twice without a release lets go of its first press
  for (auto it = presses_.begin(); it != presses_.end(); ++it) {
    if (it->pointerId != event.pointerId) continue;
    // Copied before the erase, which invalidates the iterator; Release needs the control
    // afterwards.
    Press stale = *it;
    presses_.erase(it);
    Release(stale);
    break;
  }
  Graphic* hit = Raycast(event.position);
  Selectable* control = ControlFor(hit);
  // A press anywhere but on the focused field ends its edit
  for (InputField* field : world_.FindObjectsOfType<InputField>()) {
    if (field != control && field->isFocused()) field->DeactivateInputField();
  }
  if (!hit) return false;
  // Stored even with no control, so that this pointer's moves and release are still reported as
  // belonging to the UI.
  Press press{event.pointerId, nullptr};
  if (control && control->IsInteractable()) {
    press.control = control;
    // Raised once per pointer holding the control, so two fingers give 2 and lifting one leaves it
    // pressed. Release takes it back.
    ++control->pressCount_;
    ObjectWorld::Invoke([&] { control->OnPointerDown(event.position); });
  }
  presses_.push_back(press);
  return true;
}

bool EventSystem::PointerMove(const PointerEvent& event) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& press) { return press.pointerId == event.pointerId; });
  if (it == presses_.end()) return false;
  if (Selectable* control = it->control.get(); control && control->IsInteractable()) {
    ObjectWorld::Invoke([&] { control->OnDrag(event.position); });
  }
  return true;
}

bool EventSystem::PointerUp(const PointerEvent& event) {
  auto it = std::find_if(presses_.begin(), presses_.end(),
                         [&](const Press& press) { return press.pointerId == event.pointerId; });
  if (it == presses_.end()) return false;
  // The press leaves the list before any handler runs, so handlers find this pointer already up.
  Press press = *it;
  presses_.erase(it);
  Release(press);
  // Fetched again after Release, because OnPointerUp may have destroyed the control.
  Selectable* control = press.control.get();
  // Only the release point is tested: sliding off the control and back still clicks, while
  // releasing elsewhere does not. Interactability is asked again, since it may have changed during
  // the press.
  if (control && ControlFor(Raycast(event.position)) == control && control->IsInteractable()) {
    Click(*control);
  }
  return true;
}

void EventSystem::Release(Press& press) {
  Selectable* control = press.control.get();
  if (!control) return;
  control->pressCount_ = std::max(0, control->pressCount_ - 1);
  ObjectWorld::Invoke([control] { control->OnPointerUp(); });
}

void EventSystem::Click(Selectable& control) {
  ObjectWorld::Invoke([&control] { control.OnClick(); });
}

bool EventSystem::HasTextFocus() const {
  auto fields = world_.FindObjectsOfType<InputField>();
  return std::any_of(fields.begin(), fields.end(),
                     [](const InputField* field) { return field->isFocused(); });
}

void EventSystem::HandleText(const TextInputEvent& event) {
  for (InputField* field : world_.FindObjectsOfType<InputField>()) {
    if (!field->isFocused()) continue;
    ObjectWorld::Invoke([&] {
      switch (event.edit) {
        case TextEdit::Insert:
          field->Insert(event.text);
          break;
        case TextEdit::Backspace:
          field->Backspace();
          break;
        case TextEdit::Submit:
          field->DeactivateInputField();
          break;
      }
    });
    // Only the first focused field receives the event.
    return;
  }
}

TapResult EventSystem::Tap(GameObject* object) {
  if (!object || !object->IsAlive()) return TapResult::Absent;
  Selectable* control = object->GetComponent<Selectable>();
  if (!control) return TapResult::NoControl;
  if (!object->activeInHierarchy() || !control->enabled()) return TapResult::Inactive;
  Canvas* canvas = RectTransform::LayoutOf(*object).canvas;
  if (!canvas || !canvas->isActiveAndEnabled()) return TapResult::Inactive;
  // Covers nested canvases too: a disabled one on the object or on any ancestor makes the tap
  // Inactive.
  for (const Transform* node = &object->transform(); node; node = node->parent()) {
    const auto* inner = node->gameObject()->GetComponent<Canvas>();
    if (inner && !inner->enabled()) return TapResult::Inactive;
  }
  // Raycast would have skipped a graphic whose groups let presses through, so that is checked
  // here.
  if (!control->IsInteractable() || !CanvasGroup::EffectOn(*object).blocksRaycasts) {
    return TapResult::NotInteractable;
  }
  // Ends other edits as PointerDown does, before the click can focus a new field.
  for (InputField* field : world_.FindObjectsOfType<InputField>()) {
    if (field != control && field->isFocused()) field->DeactivateInputField();
  }
  // OnPointerDown and OnPointerUp are not called and pressCount_ stays as it is; the control sees
  // only the click.
  Click(*control);
  return TapResult::Clicked;
}

}  // namespace engine
