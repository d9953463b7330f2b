// Builds live objects from content (templates, scenes, nested template instances with
// overrides) and clones live objects with their internal references remapped.
#pragma once

#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class GameObject;
class Template;
class Transform;
class ObjectWorld;

class TemplateBuilder {
 public:
  explicit TemplateBuilder(ObjectWorld& world) : world_(world) {}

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
  const Template* FindTemplate(const nlohmann::json& name, const Frame& frame,
                               const std::string& where);
  void ApplyOverrides(const nlohmann::json& overrides, GameObject& instance, const Template& source,
                      const Frame& frame);
  void ApplyProperties(const nlohmann::json& description, GameObject& object, const Frame& frame,
                       std::initializer_list<std::string_view> otherKeys);
  void ApplySettings(const nlohmann::json& settings, GameObject& object, const Frame& frame);
  void ApplyEnabled(const nlohmann::json& fields, Component& component, const std::string& typeName,
                    const Frame& frame);
  void AddComponents(const nlohmann::json& components, GameObject& object, const Frame& frame);
  void AddChildren(const nlohmann::json& children, GameObject& object, Frame& frame);
  GameObject* Resolve(const Frame& frame, const std::string& path) const;
  // Reads the fields queued since `first`, once every object they may refer to exists
  void ReadPendingFields(size_t first);
  void Fail(const std::string& file, const std::string& where, const std::string& message);

  ObjectWorld& world_;
  std::vector<PendingFields> pending_;
  // Frames live until the fields that refer to them are read
  std::vector<std::unique_ptr<Frame>> frames_;
  std::vector<std::unique_ptr<std::vector<GameObject*>>> sceneRoots_;
  // The templates being built, outermost first; an instance of one of them would never end
  std::vector<const Template*> building_;
  // The file of the outermost content being built: all its objects, instances too, carry it
  std::shared_ptr<const std::string> contentFile_;
  int errors_ = 0;
  // How deep the object being built sits, counting template instances; bounded so that the
  // recursion cannot exhaust the stack
  int depth_ = 0;
  int objectsBuilt_ = 0;
  bool tooManyReported_ = false;
};

}  // namespace engine
