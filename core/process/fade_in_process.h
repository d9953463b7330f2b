// Fades a UI graphic's alpha, by default from opaque (1) to transparent (0).
#pragma once

#include "core/process/interpolate_process.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace Orvane::Core::Runtime::Process {

// The graphic must outlive the process; fromCurrentAlpha starts from its alpha at construction
class FadeInProcess : public InterpolateProcess {
 public:
  FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic);
  FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic, bool fromCurrentAlpha);
  FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha);
  FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic, float startAlpha,
                float endAlpha);
  FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha,
                bool fromCurrentAlpha);

 protected:
  // Sets the alpha and keeps red, green and blue
  void TimeUpdated() override;

 private:
  engine::Ref<engine::Graphic> graphic_;
};

}  // namespace Orvane::Core::Runtime::Process
