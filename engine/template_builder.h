// Builds live objects from content (templates, scenes, nested template instances with
// overrides) and clones live objects with their internal references remapped.
#pragma once

#include <nlohmann/json.hpp>

#include <vector>

namespace engine {

class Component;
class GameObject;
class Template;
class Transform;
class World;

class TemplateBuilder {
 public:
  explicit TemplateBuilder(World& world) : world_(world) {}

  // The built roots; errors are logged with the file, the object path and the field
  std::vector<GameObject*> Build(const Template& source, Transform* parent);
  GameObject* Clone(const GameObject& original, Transform* parent);

  int errorCount() const { return errors_; }

 private:
  // Where references of a piece of content are resolved: a template root or a scene's roots
  struct Frame {
    std::string file;
    GameObject* root = nullptr;
    std::vector<GameObject*>* sceneRoots = nullptr;
  };
  struct PendingFields {
    Component* component;
    const nlohmann::json* fields;
    const Frame* frame;
    std::string typeName;
  };

  GameObject* BuildObject(const nlohmann::json& description, Transform* parent, Frame& frame);
  GameObject* BuildInstance(const nlohmann::json& description, Transform* parent, Frame& frame);
  void ApplyProperties(const nlohmann::json& description, GameObject& object, const Frame& frame);
  void ApplySettings(const nlohmann::json& settings, GameObject& object, const Frame& frame);
  void AddComponents(const nlohmann::json& components, GameObject& object, const Frame& frame);
  GameObject* Resolve(const Frame& frame, const std::string& path) const;
  void ReadPendingFields();
  void Fail(const std::string& file, const std::string& where, const std::string& message);

  World& world_;
  std::vector<PendingFields> pending_;
  // Frames live until the fields that refer to them are read
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::unique_ptr<std::vector<GameObject*>>> sceneRoots_;
  int errors_ = 0;
};

}  // namespace engine
