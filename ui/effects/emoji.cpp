/*
 * Switches the object on or off and its burst along with it.
 */
#include "ui/effects/emoji.h"

void Emoji::Show(bool param) {
  gameObject().SetActive(param);
  if (!eff) return;
  if (param) {
    eff->Play();
  } else {
    eff->Stop();
  }
}
