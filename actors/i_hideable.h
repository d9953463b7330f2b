// Something that view cones show while they see it and hide while they find it unseen.
#pragma once

class IHideable {
 public:
  virtual ~IHideable() = default;

  virtual void OnFOVEnter() = 0;
  virtual void OnFOVLeave() = 0;
};
