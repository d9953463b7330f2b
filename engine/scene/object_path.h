// Finds objects by a path of names such as "PanelLose/Retry": the object named last, whose
// parent, grandparent and so on carry the names before it. The path may start at any ancestor.
#pragma once

#include <string_view>

namespace engine {

class GameObject;
class Transform;
class ObjectWorld;

// Active objects win over inactive ones, then the one created first; null without one
GameObject* FindObjectByPath(const ObjectWorld& world, std::string_view path);
// The same among `root` and the objects below it; of several, an active one wins, then the one
// nearest `root`, so an object placed in a level wins over a part of the same name inside a
// template placed there
GameObject* FindObjectByPath(const Transform& root, std::string_view path);

}  // namespace engine
