// The constructor forms and the alpha writing of the fade-in process.
#include "core/process/fade_in_process.h"

namespace Orvane::Core::Runtime::Process {

namespace {
constexpr float kFadeInStart = 1.0f;
constexpr float kFadeInEnd = 0.0f;
}  // namespace

FadeInProcess::FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic)
    : FadeInProcess(duration, graphic, kFadeInStart, kFadeInEnd) {}

// A bool third argument selects this form and a float the next; an int or double literal is
// ambiguous between them.
FadeInProcess::FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic,
                             bool fromCurrentAlpha)
    : FadeInProcess(duration, graphic, kFadeInEnd, fromCurrentAlpha) {}

FadeInProcess::FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha)
    : FadeInProcess(duration, graphic, kFadeInStart, endAlpha) {}

// The other forms end here, directly or through the one below.
FadeInProcess::FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic, float startAlpha,
                             float endAlpha)
    : InterpolateProcess(duration, startAlpha, endAlpha), graphic_(graphic) {}

// The graphic is read here only when fromCurrentAlpha is true, so it must already exist then. The
// duration is passed on unchanged: starting from 0.4 covers less distance in the same time.
FadeInProcess::FadeInProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha,
                             bool fromCurrentAlpha)
    : FadeInProcess(duration, graphic, fromCurrentAlpha ? graphic->color.a : kFadeInStart,
                    endAlpha) {}

void FadeInProcess::TimeUpdated() {
  // With the defaults the difference is -1, so a time portion of 0.25 gives 0.75.
  graphic_->color.a = CurrentValue();
}

}  // namespace Orvane::Core::Runtime::Process
