// The constructor forms and the alpha writing of the fade-out process.
#include "core/process/fade_out_process.h"

namespace Orvane::Core::Runtime::Process {

namespace {
constexpr float kFadeOutStart = 0.0f;
constexpr float kFadeOutEnd = 1.0f;
}  // namespace

FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic)
    : FadeOutProcess(duration, graphic, kFadeOutStart, kFadeOutEnd) {}

// Passes the default end with the flag as a bool, which selects the last constructor; a float
// there would be taken as an end alpha.
FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic,
                               bool fromCurrentAlpha)
    : FadeOutProcess(duration, graphic, kFadeOutEnd, fromCurrentAlpha) {}

FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha)
    : FadeOutProcess(duration, graphic, kFadeOutStart, endAlpha) {}

// Stores the graphic without touching it; the first write to its alpha comes with TimeUpdated.
FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic,
                               float startAlpha, float endAlpha)
    : InterpolateProcess(duration, startAlpha, endAlpha), graphic_(graphic) {}

// The alpha is sampled once, at construction, so changes made to it before launch do not move the
// start.
FadeOutProcess::FadeOutProcess(float duration, engine::Ref<engine::Graphic> graphic, float endAlpha,
                               bool fromCurrentAlpha)
    : FadeOutProcess(duration, graphic, fromCurrentAlpha ? graphic->color.a : kFadeOutStart,
                     endAlpha) {}

void FadeOutProcess::TimeUpdated() {
  // Overwrites whatever else set the alpha since the last update. Fading from 0.2 to 1, a time
  // portion of 0.5 gives 0.2 + 0.8 * 0.5 = 0.6.
  graphic_->color.a = CurrentValue();
}

}  // namespace Orvane::Core::Runtime::Process
