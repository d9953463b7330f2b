/*
 * Places a hand picture on the overlay and animates its finger. Three sources move it: the pointer
 * it follows, real presses when isHandClick is set, and callers that use ShowHand and
 * UpdateHandPos. Screen points pass through HandPosition, which needs the rectTrans found in
 * Start, before Place applies them. Coroutines swap the pictures over time, and isShowHand gates
 * following, pressing and moving alike.
 */
#include "ui/hand/hand_controller.h"

#include <fmt/format.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/render/renderer.h"
#include "engine/world.h"

void HandController::Start() {
  rectTrans = GetComponent<engine::RectTransform>();
  canvas = GetComponentInParent<engine::Canvas>();
  if (handShadow) handShadow->SetEnabled(isShowHand);
  SetHandActive(false);
}

void HandController::Update() {
  const engine::Pointer& pointer = world().pointer();
  // While a press is held, following pauses and the press handlers place the hand.
  if (!isHolding && isShowHand && isHandFollowMouse) {
    // The pointer through the camera's viewport (0 to 1) onto the canvas's pixels: on a
    // full-screen overlay that is the screen point itself
    const glm::vec2 screen = engine::Renderer::ScreenSizeOf(objectWorld());
    // A screen with a zero side would make the division below meaningless.
    if (canvas && screen.x > 0.0f && screen.y > 0.0f) {
      const glm::vec2 viewport = pointer.position() / screen;
      const glm::vec2 pixels = canvas->size() * canvas->scaleFactor();
      if (auto at = HandPosition(viewport * pixels)) Place(*at);
    }
  }
  if (!isHandClick) return;
  if (pointer.GetButtonDown()) HandDown(pointer.position());
  if (pointer.GetButton() || pointer.GetButtonDown()) UpdateHandPos(pointer.position());
  if (pointer.GetButtonUp()) HandUp(pointer.position());
}

// Starts a tap loop at a screen point. If the point does not convert, the flags and hand type are
// already changed but no loop starts.
void HandController::ShowHand(glm::vec2 pos, int idHand) {
  isShowHand = true;
  SetHandType(idHand);
  isHolding = false;
  isStopHandClick = false;
  // Clearing the flag would let the loops told to stop tap on beside the new one
  for (engine::CoroutineId loop : stoppingLoops_) StopCoroutine(loop);
  stoppingLoops_.clear();
  auto at = HandPosition(pos);
  if (!at) return;
  SetHandActive(true);
  Place(*at);
  tapLoops_.push_back(StartCoroutine(TapLoop()));
}

void HandController::StopHandClick() {
  isStopHandClick = true;
  // The loops are not cut off here: each one sees the flag at its next finger-up and returns.
  // Their ids stay listed, even once finished, until the next ShowHand stops and clears them.
  stoppingLoops_.insert(stoppingLoops_.end(), tapLoops_.begin(), tapLoops_.end());
  tapLoops_.clear();
  if (clickEff) clickEff->Stop();
  SetHandActive(false);
}

void HandController::HandDown(glm::vec2 screenPoint) {
  if (!isShowHand) return;
  // Set before the conversion, so following pauses even when the point gives no position.
  isHolding = true;
  auto at = HandPosition(screenPoint);
  if (!at) return;
  SetHandActive(true);
  Place(*at);
  StartCoroutine(PressRoutine());
}

void HandController::UpdateHandPos(glm::vec2 screenPoint) {
  if (!isShowHand) return;
  if (auto at = HandPosition(screenPoint)) Place(*at);
}

void HandController::HandUp(glm::vec2 screenPoint) {
  if (!isShowHand) return;
  isHolding = false;
  auto at = HandPosition(screenPoint);
  if (!at) return;
  Place(*at);
  // The hand stays visible after the release; the routine hides it later unless it follows the
  // pointer.
  StartCoroutine(LiftRoutine());
}

void HandController::SetHandType(int handType) {
  engine::Log::Info(fmt::format("Change hand type {}", handType));
  if (fingerUpSprites.empty()) return;
  const int count = static_cast<int>(fingerUpSprites.size());
  // Types count from 1 and wrap: with three sprites, type 4 gives index 0. Type 0 gives -1, which
  // the checks here and in ShowPicture turn into no change of picture.
  handTypeIndex_ = (handType - 1) % count;
  if (!handImg || handTypeIndex_ < 0 ||
      handTypeIndex_ >= static_cast<int>(fingerDownSprites.size()))
    return;
  const engine::Sprite& picture = fingerDownSprites[static_cast<size_t>(handTypeIndex_)];
  auto* image = handImg->GetComponent<engine::RectTransform>();
  if (!image) return;
  // The picture's pivot as a share of its size keeps the fingertip on the hand position
  if (auto size = engine::ImageSize(objectWorld().resources(), picture.image)) {
    // Both values are in the image's pixels: a pivot of (64, 32) in a 256 by 128 picture becomes
    // (0.25, 0.25).
    image->pivot = picture.pivot / *size;
  }
  // With no offset of its own, the image's pivot is what handTrans carries around.
  image->anchoredPosition = glm::vec2(0.0f);
}

void HandController::SetHandScale(float handScale) {
  if (handImg) handImg->transform().SetLocalScale(glm::vec3(handScale));
}

void HandController::SetHandRotation(int rotation) {
  if (!handImg) return;
  handImg->transform().SetLocalRotation(
      glm::angleAxis(glm::radians(static_cast<float>(rotation)), glm::vec3(0.0f, 0.0f, 1.0f)));
}

void HandController::SetHandShadow(bool isShadow) {
  isHandShadow = isShadow;
  if (handShadow) handShadow->SetEnabled(isShadow);
}

// Shows or hides the hand at once, but Update moves it only if isShowHand is set too.
void HandController::SetHandFollowMouse(bool _isHandFollowMouse) {
  isHandFollowMouse = _isHandFollowMouse;
  SetHandActive(_isHandFollowMouse);
}

std::optional<glm::vec2> HandController::HandPosition(glm::vec2 screenPoint) const {
  if (!rectTrans) return std::nullopt;
  auto local = rectTrans->ScreenPointToLocal(screenPoint);
  if (!local) return std::nullopt;
  // The offset is added after the conversion, so it is in the overlay's local units, not screen
  // pixels.
  return *local + handOffset;
}

void HandController::Place(glm::vec2 anchored) {
  if (handTrans) handTrans->anchoredPosition = anchored;
}

void HandController::SetHandActive(bool active) {
  if (handTrans) handTrans->gameObject().SetActive(active);
}

void HandController::ShowPicture(const std::vector<engine::Sprite>& pictures) {
  // Each list is checked by its own length, as the up and down lists may differ; an index outside
  // leaves the current picture.
  if (!handImg || handTypeIndex_ < 0 || handTypeIndex_ >= static_cast<int>(pictures.size())) return;
  handImg->sprite = pictures[static_cast<size_t>(handTypeIndex_)].image;
}

void HandController::PlayClick() {
  if (!clickEff || !handTrans) return;
  // On the overlay the effect's units are canvas units around the overlay's pivot, where the
  // hand's anchored position is measured from
  const glm::vec2 at = handTrans->anchoredPosition;
  if (auto* rect = clickEff->GetComponent<engine::RectTransform>()) rect->anchoredPosition = at;
  clickEff->transform().SetPosition(glm::vec3(at, 0.0f));
  // Removes particles left from the previous tap, so that the burst starts afresh.
  clickEff->Clear();
  clickEff->Play();
}

engine::Routine HandController::PressRoutine() {
  ShowPicture(fingerUpSprites);
  co_await engine::WaitForSeconds{kPoseDelay};
  ShowPicture(fingerDownSprites);
  PlayClick();
  co_await engine::WaitForSeconds{tapTime};
}

// The finger stays down for 0.1 s, then shows lifted for tapTime, so with the default 0.2 the hand
// disappears 0.3 s after the release.
engine::Routine HandController::LiftRoutine() {
  co_await engine::WaitForSeconds{kPoseDelay};
  ShowPicture(fingerUpSprites);
  co_await engine::WaitForSeconds{tapTime};
  if (!isHandFollowMouse) SetHandActive(false);
}

// DragTutorial computes its slide from the same two durations, in this order: up first, then down.
// Changing the order or adding a wait here would put the slide out of step with the finger.
engine::Routine HandController::TapLoop() {
  while (true) {
    ShowPicture(fingerUpSprites);
    // Tested right after the finger-up picture is set, so a stopped loop leaves the finger lifted.
    if (isStopHandClick) co_return;
    co_await engine::WaitForSeconds{kLoopUpSeconds};
    ShowPicture(fingerDownSprites);
    PlayClick();
    co_await engine::WaitForSeconds{kLoopDownSeconds};
  }
}
