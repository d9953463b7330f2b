/*
 * Binds the UI component classes to their content names in the registry the caller passes; World's
 * constructor does so while it sets up its other types.
 */
#include "engine/ui/ui_types.h"

#include "engine/scene/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_particle_renderer.h"
#include "engine/ui/ui_shadow.h"
#include "engine/ui/ui_view.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
  types.Register<RectTransform>("RectTransform");
  types.Register<Canvas>("Canvas");
  types.Register<CanvasScaler>("CanvasScaler");
  types.Register<CanvasGroup>("CanvasGroup");
  // The string is the name content uses, and it can differ from the class, as here and for
  // "Shadow"; changing one breaks content that refers to it.
  types.Register<UIImage>("Image");
  types.Register<Button>("Button");
  types.Register<Slider>("Slider");
  types.Register<InputField>("InputField");
  types.Register<UIView>("UIView");
  types.Register<UIShadow>("Shadow");
  types.Register<UIParticleRenderer>("UIParticleRenderer");
}

}  // namespace engine
