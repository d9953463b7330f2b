// Hierarchy bookkeeping, cached world matrix and the z-x-y euler conventions of Transform.
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <optional>

#include "engine/base/euler.h"
#include "engine/base/log.h"
#include "engine/scene/scene_changes.h"

namespace engine {
namespace {

// Serves as a length limit in the look code and as a determinant limit in KeepWorldPose. The
// determinant grows with the cube of a uniform scale, so a parent scaled by 0.005 gives 1.25e-7
// and counts as singular.
constexpr float kEpsilon = 1e-6f;
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Empty when the direction is zero or parallel to up, where the roll is undefined
std::optional<glm::quat> LookRotation(glm::vec3 direction, glm::vec3 worldUp) {
  const float upLength = glm::length(worldUp);
  // The length test comes first so the division never sees a zero up vector. The cross product has
  // length |direction| times the sine of the angle, so one test catches both a zero and a parallel
  // direction.
  if (upLength < kEpsilon || glm::length(glm::cross(worldUp / upLength, direction)) < kEpsilon) {
    return std::nullopt;
  }
  return glm::normalize(glm::quatLookAtLH(direction, worldUp / upLength));
}

glm::vec3 Diagonal(const glm::mat3& m) {
  return {m[0][0], m[1][1], m[2][2]};
}

}  // namespace

// The base gets a copy of the token, not the moved pointer: ownsLiveness_ is initialized
// afterwards and still tests the parameter.
Transform::Transform(GameObject* owner, std::shared_ptr<Liveness> shared)
    : Object(shared ? shared : std::make_shared<Liveness>()),
      owner_(owner),
      ownsLiveness_(!shared) {}

Transform::~Transform() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
  // Comes after the children, whose world pose may still have to be computed through this
  // transform's ancestors.
  RemoveFromParent();
  if (ownsLiveness_) MarkDestroyed();
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return true;
  if (parent && parent->IsChildOf(this)) {
    Log::Error(
        fmt::format("Cannot parent transform '{}' under '{}': it is the same transform or "
                    "one of its descendants",
                    Name(), parent->Name()));
    return false;
  }
  // Copied before the links change, because a dirty transform computes its pose through whatever
  // parent_ is at that moment. Reading also clears dirty_, without which MarkDirty below would
  // return early and note no change.
  const glm::mat4 world = localToWorldMatrix();
  const glm::quat worldRotation = rotation();
  RemoveFromParent();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) KeepWorldPose(world, worldRotation);
  // Needed even for a kept pose, since dropped shear can change the world matrix. With
  // worldPositionStays off, the new parent may also be dirty, which a clean child must not have.
  MarkDirty();
  if (onParentChanged) onParentChanged(*this);
  return true;
}

// A singular parent (zero scale) has no local pose that reproduces the world one; locals stay
void Transform::KeepWorldPose(const glm::mat4& world, glm::quat worldRotation) {
  glm::mat4 parentInverse{1.0f};
  glm::quat parentRotation{1.0f, 0.0f, 0.0f, 0.0f};
  if (parent_) {
    const glm::mat4& parentWorld = parent_->localToWorldMatrix();
    if (std::abs(glm::determinant(glm::mat3(parentWorld))) < kEpsilon) return;
    parentInverse = glm::inverse(parentWorld);
    parentRotation = parent_->rotation();
  }
  // A world x of 14 under an unrotated parent at x 10 with scale 2 becomes a local x of (14 - 10)
  // / 2 = 2.
  const glm::mat4 local = parentInverse * world;
  localPosition_ = glm::vec3(local[3]);
  localRotation_ = glm::normalize(glm::inverse(parentRotation) * worldRotation);
  // What remains after removing the rotation is scale plus any shear, which is dropped
  localScale_ = Diagonal(glm::mat3_cast(glm::inverse(localRotation_)) * glm::mat3(local));
}

// Only unlinks: it neither marks the cache dirty nor raises onParentChanged, which SetParent does
// after linking the new parent.
void Transform::RemoveFromParent() {
  if (!parent_) return;
  std::erase(parent_->children_, this);
  parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  return static_cast<int>(std::ranges::find(siblings, this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  const auto target =
      siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  const auto current = std::ranges::find(siblings, this);
  // Shifts only the siblings in between and keeps their order. In A B C D, moving A to 2 gives B C
  // A D, and moving D to 1 gives A D B C. Equal positions take the second branch, where the
  // rotation changes nothing.
  if (current < target) {
    std::rotate(current, current + 1, target + 1);
  } else {
    std::rotate(target, current, current + 1);
  }
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* node = this;
  size_t start = 0;
  while (true) {
    const size_t slash = path.find('/', start);
    // With no slash left the count still exceeds the rest, so the segment runs to the end. After a
    // trailing slash start equals path.size(), which substr accepts, giving an empty segment.
    const std::string_view segment = path.substr(start, slash - start);
    if (segment.empty()) return nullptr;
    const auto child = std::ranges::find_if(
        node->children_, [segment](const Transform* t) { return t->Name() == segment; });
    if (child == node->children_.end()) return nullptr;
    if (slash == std::string_view::npos) return *child;
    node = *child;
    start = slash + 1;
  }
}

// Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_) {
    if (t == ancestor) return true;
  }
  return false;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

void Transform::SetLocalPosition(glm::vec3 position) {
  localPosition_ = position;
  MarkDirty();
}

glm::vec3 Transform::position() const {
  return glm::vec3(localToWorldMatrix()[3]);
}

void Transform::SetPosition(glm::vec3 position) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(position) : position);
}

void Transform::SetLocalRotation(glm::quat rotation) {
  // Kept at unit length because repeated products drift and mat3_cast assumes a unit quaternion.
  localRotation_ = glm::normalize(rotation);
  MarkDirty();
}

glm::quat Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
  // World rotation is parent times local, so the parent's inverse goes on the left: 120 degrees
  // about y under a parent at 90 gives 30.
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::localEulerAngles() const {
  return EulerDegreesFromQuat(localRotation_);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  SetLocalRotation(QuatFromEulerDegrees(degrees));
}
glm::vec3 Transform::eulerAngles() const {
  return EulerDegreesFromQuat(rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
  SetRotation(QuatFromEulerDegrees(degrees));
}

void Transform::SetLocalScale(glm::vec3 scale) {
  localScale_ = scale;
  MarkDirty();
}

glm::vec3 Transform::lossyScale() const {
  // Taking the rotation out of the world matrix leaves scale and shear, and the diagonal drops the
  // shear. A child turned 45 degrees about y under a parent scaled (2, 1, 1) reads (1.5, 1, 1.5).
  return Diagonal(glm::mat3_cast(glm::inverse(rotation())) * glm::mat3(localToWorldMatrix()));
}

glm::vec3 Transform::forward() const {
  return rotation() * glm::vec3{0.0f, 0.0f, 1.0f};
}
glm::vec3 Transform::right() const {
  return rotation() * glm::vec3{1.0f, 0.0f, 0.0f};
}
glm::vec3 Transform::up() const {
  return rotation() * kUp;
}

void Transform::SetForward(glm::vec3 direction) {
  FaceDirection(direction, kUp);
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
  FaceDirection(worldTarget - position(), worldUp);
}

void Transform::LookAt(const Transform& target, glm::vec3 worldUp) {
  LookAt(target.position(), worldUp);
}

// Looking along up has no defined roll; turning the shortest way from the current forward keeps
// the result continuous instead of producing NaN
void Transform::FaceDirection(glm::vec3 direction, glm::vec3 worldUp) {
  const float length = glm::length(direction);
  if (length < kEpsilon) return;
  direction /= length;
  if (const auto look = LookRotation(direction, worldUp)) {
    SetRotation(*look);
  } else {
    SetRotation(glm::normalize(glm::rotation(forward(), direction) * rotation()));
  }
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
  const glm::quat turn = QuatFromEulerDegrees(eulerDegrees);
  if (worldSpace) {
    SetRotation(turn * rotation());
  } else {
    SetLocalRotation(localRotation_ * turn);
  }
}

void Transform::Translate(glm::vec3 translation, bool worldSpace) {
  // The step is added in world space, so a parent scaled by 2 does not double it: moving by 1
  // changes the local position by 0.5.
  SetPosition(position() + (worldSpace ? translation : TransformDirection(translation)));
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const {
  return rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
  return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
  return glm::mat3(localToWorldMatrix()) * vector;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 vector) const {
  return glm::inverse(glm::mat3(localToWorldMatrix())) * vector;
}

const glm::mat4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return localToWorld_;
}

// Clean transforms only have clean ancestors, so an already dirty subtree needs no walk
void Transform::MarkDirty() {
  if (dirty_) return;
  // A dirty transform has dirty descendants: one change to note for the whole subtree
  SceneChanges::Note();
  MarkSubtreeDirty();
}

void Transform::MarkSubtreeDirty() {
  dirty_ = true;
  for (Transform* child : children_) {
    if (!child->dirty_) child->MarkSubtreeDirty();
  }
}

void Transform::UpdateWorld() const {
  if (!dirty_) return;
  const glm::mat4 local =
      glm::scale(glm::translate(glm::mat4{1.0f}, localPosition_) * glm::mat4_cast(localRotation_),
                 localScale_);
  if (parent_) {
    // Ancestors are brought up to date first, so clearing dirty_ below keeps the rule that a clean
    // transform has clean ancestors.
    parent_->UpdateWorld();
    localToWorld_ = parent_->localToWorld_ * local;
    worldRotation_ = glm::normalize(parent_->worldRotation_ * localRotation_);
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

}  // namespace engine
