// Fades a UI graphic's alpha, by default from transparent (0) to opaque (1).
#pragma once

#include "core/process/interpolate_process.h"
#include "engine/scene/object.h"
#include "engine/ui/graphic.h"

namespace Orvane::Core::Runtime::Process {

// The graphic must outlive the process; fromCurrentAlpha starts from its alpha at construction
class FadeOutProcess : public InterpolateProcess {
 public:
  FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic);
  FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, bool fromCurrentAlpha);
  FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha);
  FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, float startAlpha,
                 float endAlpha);
  FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha,
                 bool fromCurrentAlpha);

 protected:
  // Sets the alpha and keeps red, green and blue
  void TimeUpdated() override;

 private:
  engine::Ref<engine::Graphic> graphic_;
};

}  // namespace Orvane::Core::Runtime::Process
