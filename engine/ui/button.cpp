/*
 * Runs a control's click, unless it is not interactable: code callbacks first, through
 * ObjectWorld::Invoke, then the wired messages in list order.
 */
#include "engine/ui/button.h"

#include <fmt/format.h>

#include "engine/base/log.h"
#include "engine/scene/describe.h"
#include "engine/scene/object_world.h"

namespace engine {

void Button::OnClick() {
  if (!IsInteractable()) return;
  ObjectWorld::Invoke([this] { onClick.Invoke(); });
  for (const MessageCall& call : onClickMessages) {
    if (!call.target) {
      Log::Error(
          fmt::format("{}: sends '{}' to an object that is gone", Describe(*this), call.message));
      // One dead target does not stop the messages after it in the list.
      continue;
    }
    if (!call.target->SendMessage(call.message)) {
      Log::Error(fmt::format("{}: sends '{}', which nothing on {} takes", Describe(*this),
                             call.message, call.target->Path()));
    }
  }
}

}  // namespace engine
