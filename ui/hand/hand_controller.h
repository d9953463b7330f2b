// A hand drawn over the game on its own screen-space overlay canvas. It can follow the pointer,
// press and lift with the real pointer (finger-up and finger-down pictures, a click effect), or
// sit at a screen point and tap there in a loop to show a player what to do. It takes no input:
// presses go through it to the UI and the joystick beneath.
#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "core/singleton/singleton.h"
#include "engine/render/particle_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_shadow.h"

class HandController : public Orvane::Core::Runtime::Singleton::Singleton<HandController> {
 public:
  static constexpr Orvane::Core::Runtime::Singleton::SingletonAttribute kSingletonAttribute{
      "HandController", false};
  // The loop's poses, seconds
  static constexpr float kLoopUpSeconds = 0.4f;
  static constexpr float kLoopDownSeconds = 0.5f;
  // Before a press shows the finger down and a lift the finger up
  static constexpr float kPoseDelay = 0.1f;

  bool isShowHand = false;
  bool isHandShadow = false;
  bool isHandFollowMouse = false;
  glm::vec2 handOffset{0.0f};
  engine::Ref<engine::ParticleSystem> clickEff;
  bool isHandClick = false;
  bool isStopHandClick = false;

  int handTypeIndex() const { return handTypeIndex_; }
  void SetHandTypeIndex(int index) { handTypeIndex_ = index; }

  void Start() override;
  void Update() override;

  void ShowHand(glm::vec2 pos, int idHand);
  void StopHandClick();
  void HandDown(glm::vec2 screenPoint);
  void UpdateHandPos(glm::vec2 screenPoint);
  void HandUp(glm::vec2 screenPoint);
  void SetHandType(int handType);
  void SetHandScale(float handScale);
  void SetHandRotation(int rotation);
  void SetHandShadow(bool isShadow);
  void SetHandFollowMouse(bool _isHandFollowMouse);

  template <class V>
  void Reflect(V& v) {
    v("isShowHand", isShowHand);
    v("isHandShadow", isHandShadow);
    v("isHandFollowMouse", isHandFollowMouse);
    v("handOffset", handOffset);
    v("clickEff", clickEff);
    v("handTypeIndex", handTypeIndex_);
    v("handTrans", handTrans);
    v("handImg", handImg);
    v("handShadow", handShadow);
    v("fingerUpSprites", fingerUpSprites);
    v("fingerDownSprites", fingerDownSprites);
    v("tapTime", tapTime);
    v("isHandClick", isHandClick);
  }

 protected:
  void Init() override {}

 private:
  // The hand's anchored position for a screen point; nullopt when it does not convert
  std::optional<glm::vec2> HandPosition(glm::vec2 screenPoint) const;
  void Place(glm::vec2 anchored);
  void SetHandActive(bool active);
  void ShowPicture(const std::vector<engine::Sprite>& pictures);
  void PlayClick();
  engine::Routine PressRoutine();
  engine::Routine LiftRoutine();
  engine::Routine TapLoop();

  int handTypeIndex_ = 1;
  engine::Ref<engine::RectTransform> handTrans;
  engine::Ref<engine::UIImage> handImg;
  engine::Ref<engine::UIShadow> handShadow;
  std::vector<engine::Sprite> fingerUpSprites;
  std::vector<engine::Sprite> fingerDownSprites;
  float tapTime = 0.2f;
  engine::Ref<engine::RectTransform> rectTrans;
  bool isHolding = false;
  engine::Ref<engine::Canvas> canvas;
  // The tap loops running, and those told to stop that have not reached their next lift yet
  std::vector<engine::CoroutineId> tapLoops_;
  std::vector<engine::CoroutineId> stoppingLoops_;
};
