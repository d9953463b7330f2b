// A single-line UI text input: a click focuses it, typed text goes to the focused field, and
// Enter or a press elsewhere ends the edit. Its label shows the text with a caret while focused;
// the placeholder object shows while it is empty and not focused.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/callback_list.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

namespace engine {

class InputField : public Selectable {
 public:
  Ref<Text> textComponent;
  Ref<GameObject> placeholder;
  // Characters (not bytes); 0 allows any number
  int characterLimit = 0;
  CallbackList<const std::string&> onValueChanged;
  CallbackList<const std::string&> onEndEdit;

  const std::string& text() const { return text_; }
  // Cut to the character limit; a change is reported to onValueChanged
  void SetText(std::string text);
  bool isFocused() const { return focused_; }
  // Focusing one field ends the edit of any other
  void ActivateInputField();
  // Ends the edit, reported to onEndEdit, if it was focused
  void DeactivateInputField();

  // Typed text is inserted at the end; line breaks are dropped
  void Insert(std::string_view typed);
  // Removes the last character
  void Backspace();

  void OnClick() override;
  void Awake() override { Refresh(); }
  void OnDisable() override;

  template <class V>
  void Reflect(V& v) {
    Selectable::Reflect(v);
    v("textComponent", textComponent);
    v("placeholder", placeholder);
    v("characterLimit", characterLimit);
    v("text", text_);
  }

 private:
  void Refresh();

  std::string text_;
  bool focused_ = false;
};

}  // namespace engine
