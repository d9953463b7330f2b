/*
 * Holds the field's text and focus. Typing, deleting and SetText share one path that cleans the
 * text, updates the label and then reports a change.
 */
#include "engine/ui/input_field.h"

#include "engine/scene/object_world.h"

namespace engine {
namespace {

// Byte length of the first `count` characters of UTF-8 text
size_t PrefixBytes(std::string_view text, size_t count) {
  size_t bytes = 0;
  while (bytes < text.size()) {
    // Only bytes that start a character are counted, so the cut never splits one: a limit of 1 on
    // "éa" keeps both bytes of "é".
    if ((static_cast<unsigned char>(text[bytes]) & 0xC0) != 0x80) {
      if (count == 0) break;
      --count;
    }
    ++bytes;
  }
  return bytes;
}

}  // namespace

void InputField::SetText(std::string text) {
  std::erase_if(text, [](char c) { return c == '\n' || c == '\r'; });
  if (characterLimit > 0) text.resize(PrefixBytes(text, static_cast<size_t>(characterLimit)));
  // Text that is the same after cleaning causes no callback, as when typing into a full field.
  if (text == text_) return;
  text_ = std::move(text);
  Refresh();
  ObjectWorld::Invoke([this] { onValueChanged.Invoke(text_); });
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable()) return;
  // Other fields finish first, so their onEndEdit runs before this one takes focus.
  for (InputField* other : objectWorld().FindObjectsOfType<InputField>()) {
    if (other != this) other->DeactivateInputField();
  }
  focused_ = true;
  Refresh();
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the callback, so a nested call returns at once and the edit is reported once.
  focused_ = false;
  Refresh();
  ObjectWorld::Invoke([this] { onEndEdit.Invoke(text_); });
}

void InputField::Insert(std::string_view typed) {
  SetText(text_ + std::string(typed));
}

void InputField::Backspace() {
  if (text_.empty()) return;
  // Back over the continuation bytes to the start of the last character
  size_t end = text_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
  SetText(text_.substr(0, end));
}

void InputField::OnClick() {
  ActivateInputField();
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::Refresh() {
  if (textComponent) textComponent->text = focused_ ? text_ + "|" : text_;
  if (placeholder) placeholder->SetActive(text_.empty() && !focused_);
}

}  // namespace engine
