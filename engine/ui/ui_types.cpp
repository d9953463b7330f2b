#include "engine/ui_types.h"

#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/canvas_group.h"
#include "engine/canvas_scaler.h"
#include "engine/input_field.h"
#include "engine/rect_transform.h"
#include "engine/slider.h"
#include "engine/type_registry.h"
#include "engine/ui_image.h"
#include "engine/ui_view.h"

namespace engine {

void RegisterUiTypes(TypeRegistry& types) {
  types.Register<RectTransform>("RectTransform");
  types.Register<Canvas>("Canvas");
  types.Register<CanvasScaler>("CanvasScaler");
  types.Register<CanvasGroup>("CanvasGroup");
  types.Register<UIImage>("Image");
  types.Register<Button>("Button");
  types.Register<Slider>("Slider");
  types.Register<InputField>("InputField");
  types.Register<UIView>("UIView");
}

}  // namespace engine
