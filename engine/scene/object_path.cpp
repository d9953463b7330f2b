/*
 * Looks objects up by a slash-separated path, comparing it from the last name upwards through the
 * parents. Both searches split the path once, return the first active match at once and otherwise
 * fall back to the first inactive one. They differ in the order of candidates: the world's object
 * list, or level by level below a root.
 */
#include "engine/scene/object_path.h"

#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/object_world.h"
#include "engine/scene/transform.h"

namespace engine {
namespace {

// Empty pieces are kept: "a/" gives "a" and "". The views point into `path`, so it must outlive
// the result.
std::vector<std::string_view> Split(std::string_view path) {
  std::vector<std::string_view> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = std::min(path.find('/', start), path.size());
    names.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

bool Matches(const Transform& last, const std::vector<std::string_view>& names) {
  const Transform* at = &last;
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    if (!at || at->gameObject()->name() != *name) return false;
    at = at->parent();
  }
  return true;
}

}  // namespace

GameObject* FindObjectByPath(const ObjectWorld& world, std::string_view path) {
  const std::vector<std::string_view> names = Split(path);
  GameObject* inactive = nullptr;
  for (GameObject* object : world.Objects(true)) {
    if (!Matches(object->transform(), names)) continue;
    if (object->activeInHierarchy()) return object;
    if (!inactive) inactive = object;
  }
  return inactive;
}

GameObject* FindObjectByPath(const Transform& root, std::string_view path) {
  const std::vector<std::string_view> names = Split(path);
  GameObject* inactive = nullptr;
  // Breadth first: every object is met after all the objects nearer the root
  std::vector<const Transform*> level{&root};
  while (!level.empty()) {
    std::vector<const Transform*> next;
    for (const Transform* at : level) {
      // The climb does not stop at `root`, so earlier names in the path may match ancestors above
      // it.
      if (Matches(*at, names)) {
        if (at->gameObject()->activeInHierarchy()) return at->gameObject();
        if (!inactive) inactive = at->gameObject();
      }
      next.insert(next.end(), at->children().begin(), at->children().end());
    }
    level = std::move(next);
  }
  return inactive;
}

}  // namespace engine
