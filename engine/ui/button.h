// A UI button: a click (press and release on it, or a scripted tap) runs its callbacks, then
// sends its named operations to the objects content wired it to.
#pragma once

#include <string>
#include <vector>

#include "engine/base/callback_list.h"
#include "engine/ui/selectable.h"

namespace engine {

// A named operation (declared with v.Message) to send to an object
struct MessageCall {
  Ref<GameObject> target;
  std::string message;

  template <class V>
  void Reflect(V& v) {
    v("target", target);
    v("message", message);
  }
};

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
