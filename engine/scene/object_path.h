// Finds objects by a path of names such as "PanelLose/Retry": the object named last, whose
// parent, grandparent and so on carry the names before it. The path may start at any ancestor.
#pragma once

#include <string_view>

namespace engine {

class GameObject;
class ObjectWorld;

// Active objects win over inactive ones, then the one created first; null without one
GameObject* FindObjectByPath(const ObjectWorld& world, std::string_view path);

}  // namespace engine
