// Position, rotation and scale of a game object within the parent/child hierarchy.
// World axes: x right, y up, z forward, left-handed; euler angles are degrees applied z, x, then y.
#pragma once

#include <cstddef>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class GameObject;

class Transform : public Object {
 public:
  // Without a shared token the transform owns its liveness and marks it dead when destroyed;
  // a shared token belongs to the owner, who marks it
  explicit Transform(GameObject* owner = nullptr, std::shared_ptr<Liveness> shared = nullptr);
  // Detaches from the parent; children become roots keeping their world pose
  ~Transform() override;

  GameObject* gameObject() const { return owner_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  // Null makes this a root. Refuses (false, logged error) to parent under itself or a descendant.
  bool SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return children_.at(index); }
  const std::vector<Transform*>& children() const { return children_; }
  // A root has no sibling list here: its index reads 0 and setting it does nothing
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  // "a/b/c" walks children by name (first match per step); empty path or segment finds nothing
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform* ancestor) const;
  Transform* root();

  // Position
  glm::vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(glm::vec3 position);
  glm::vec3 position() const;
  void SetPosition(glm::vec3 position);

  // Rotation
  glm::quat localRotation() const { return localRotation_; }
  void SetLocalRotation(glm::quat rotation);
  glm::quat rotation() const;
  void SetRotation(glm::quat rotation);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);

  // Scale; the world scale is approximate once a rotated child sits under a non-uniform parent
  glm::vec3 localScale() const { return localScale_; }
  void SetLocalScale(glm::vec3 scale);
  glm::vec3 lossyScale() const;

  // World axes of this transform
  glm::vec3 forward() const;
  glm::vec3 right() const;
  glm::vec3 up() const;
  void SetForward(glm::vec3 direction);

  void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
  void LookAt(const Transform& target, glm::vec3 worldUp = {0.0f, 1.0f, 0.0f});
  void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);
  // Self space moves along this transform's axes, ignoring its scale
  void Translate(glm::vec3 translation, bool worldSpace = false);

  // Points take position, rotation and scale; directions only rotation; vectors rotation and scale
  glm::vec3 TransformPoint(glm::vec3 point) const;
  glm::vec3 InverseTransformPoint(glm::vec3 point) const;
  glm::vec3 TransformDirection(glm::vec3 direction) const;
  glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
  glm::vec3 TransformVector(glm::vec3 vector) const;
  glm::vec3 InverseTransformVector(glm::vec3 vector) const;

  // Recomputed on read after this or an ancestor changed; a kept reference is not refreshed
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  // Raised after the parent changed (also when a destroyed parent released this); may be empty
  std::function<void(Transform&)> onParentChanged;
  // The owner supplies its object name here so Find never sees a stale copy; empty means ""
  std::function<std::string_view()> nameProvider;

 private:
  std::string_view Name() const { return nameProvider ? nameProvider() : std::string_view{}; }
  void MarkDirty();
  void MarkSubtreeDirty();
  void FaceDirection(glm::vec3 direction, glm::vec3 worldUp);
  void KeepWorldPose(const glm::mat4& world, glm::quat worldRotation);
  void UpdateWorld() const;
  void RemoveFromParent();

  GameObject* owner_;
  bool ownsLiveness_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};

  // World values cached until this or an ancestor changes; a dirty transform has dirty descendants
  mutable bool dirty_ = true;
  mutable glm::mat4 localToWorld_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
