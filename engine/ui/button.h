// A UI button: a click (press and release on it, or a scripted tap) runs its callbacks, then
// sends its named operations to the objects content wired it to.
#pragma once

#include <vector>

#include "engine/base/callback_list.h"
#include "engine/scene/message_call.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable {
 public:
  CallbackList<> onClick;
  std::vector<MessageCall> onClickMessages;

  void OnClick() override;

  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
    v("onClickMessages", onClickMessages);
  }
};

}  // namespace engine
