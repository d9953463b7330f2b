// The constructor forms and the alpha writing of the fade-out process.
#include "core/process/fade_out_process.h"

namespace Orvane::Core::Runtime::Process {

namespace {
constexpr float kDefaultStart = 0.0f;
constexpr float kDefaultEnd = 1.0f;
}  // namespace

FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic)
    : FadeOutProcess(duration, graphic, kDefaultStart, kDefaultEnd) {}

FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic,
                               bool fromCurrentAlpha)
    : FadeOutProcess(duration, graphic, kDefaultEnd, fromCurrentAlpha) {}

FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha)
    : FadeOutProcess(duration, graphic, kDefaultStart, endAlpha) {}

FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic,
                               float startAlpha, float endAlpha)
    : InterpolateProcess(duration, startAlpha, endAlpha), graphic_(graphic) {}

FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha,
                               bool fromCurrentAlpha)
    : FadeOutProcess(duration, graphic, fromCurrentAlpha ? graphic->color.a : kDefaultStart,
                     endAlpha) {}

void FadeOutProcess::TimeUpdated() {
  graphic_->color.a = CurrentValue();
}

}  // namespace Orvane::Core::Runtime::Process
