/*
 * Turns JSON templates into live objects in a world and copies existing object trees. Both jobs
 * run in two phases: the tree is created first and component fields are read afterwards, so a
 * field may refer to an object that comes later in the tree. Build queues the fields in pending_,
 * each with the frame that tells where its paths resolve. Clone instead writes the source's fields
 * out and reads them back into the copy, swapping references on the way. Errors are logged and
 * counted in errors_ while the work goes on with what remains.
 */
#include "engine/template_builder.h"

#include <fmt/format.h>

#include <unordered_map>

#include "engine/component.h"
#include "engine/field_reader.h"
#include "engine/field_writer.h"
#include "engine/log.h"
#include "engine/template.h"
#include "engine/world.h"

namespace engine {
namespace {

// The object-level settings a description may give, read with the same rules as fields
struct ObjectSettings {
  std::string name;
  std::string tag;
  int layer = 0;
  bool active = true;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};

  template <class V>
  void Reflect(V& v) {
    v("name", name);
    v("tag", tag);
    v("layer", layer);
    v("active", active);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

std::string PathText(const std::string& path) { return path.empty() ? "(root)" : path; }

}  // namespace

void TemplateBuilder::Fail(const std::string& file, const std::string& where,
                           const std::string& message) {
  // Field readers get the address of this same counter through their context, so both kinds of
  // error share one count.
  ++errors_;
  Log::Error(fmt::format("{}: {}: {}", file, where, message));
}

std::vector<GameObject*> TemplateBuilder::Build(const Template& source, Transform* parent) {
  // Lives until the function returns, so it still spans the field reading at the end.
  World::BuildScope scope(world_);
  // Each frame is allocated on its own, so this reference and the addresses kept in pending_ stay
  // valid when nested instances append more frames.
  auto& frame = *frames_.emplace_back(std::make_unique<Frame>());
  frame.file = source.file().string();
  if (source.isScene()) {
    frame.sceneRoots = sceneRoots_.emplace_back(std::make_unique<std::vector<GameObject*>>()).get();
  }
  std::vector<GameObject*> roots;
  for (const auto& description : source.roots()) {
    if (!source.isScene()) frame.root = nullptr;
    GameObject* root = BuildObject(description, parent, frame);
    // A root that failed stays in the result as null, which keeps positions in step with the
    // description. The scene list takes only real objects, because Resolve dereferences each one.
    roots.push_back(root);
    if (frame.sceneRoots && root) frame.sceneRoots->push_back(root);
  }
  ReadPendingFields();
  return roots;
}

GameObject* TemplateBuilder::BuildObject(const nlohmann::json& description, Transform* parent,
                                         Frame& frame) {
  std::string where = parent ? parent->gameObject()->Path() : "(scene)";
  if (!description.is_object()) {
    Fail(frame.file, where, "an object must be a JSON object, got " + description.dump());
    return nullptr;
  }
  if (description.contains("instance")) return BuildInstance(description, parent, frame);

  std::string name = description.value("name", std::string("GameObject"));
  GameObject& object = world_.CreateGameObject(name, parent);
  // The first object built in an object template becomes the start of its paths. It is set before
  // the children are built, or one of them would claim the place. Scenes leave it null and resolve
  // through sceneRoots.
  if (!frame.root && !frame.sceneRoots) frame.root = &object;
  ApplyProperties(description, object, frame);
  if (auto components = description.find("components"); components != description.end()) {
    AddComponents(*components, object, frame);
  }
  if (auto children = description.find("children"); children != description.end()) {
    if (!children->is_array()) {
      Fail(frame.file, object.Path(), "\"children\" must be an array");
    } else {
      for (const auto& child : *children) BuildObject(child, &object.transform(), frame);
    }
  }
  return &object;
}

GameObject* TemplateBuilder::BuildInstance(const nlohmann::json& description, Transform* parent,
                                           Frame& frame) {
  std::string where = parent ? parent->gameObject()->Path() : "(scene)";
  const auto& instance = description["instance"];
  if (!instance.is_string()) {
    Fail(frame.file, where, "\"instance\" must name a template, got " + instance.dump());
    return nullptr;
  }
  std::string templateName = instance.get<std::string>();
  Template* source = world_.resources().Exists(templateName)
                         ? world_.resources().Load<Template>(templateName)
                         : nullptr;
  if (!source || source->isScene() || source->roots().size() != 1) {
    Fail(frame.file, where, fmt::format("there is no object template named '{}'", templateName));
    return nullptr;
  }
  // The template gets a frame of its own, so paths inside it start at the instance's root and its
  // errors name the template's file, not the outer one.
  auto& inner = *frames_.emplace_back(std::make_unique<Frame>());
  inner.file = source->file().string();
  GameObject* object = BuildObject(source->roots()[0], parent, inner);
  if (!object) return nullptr;
  if (!frame.root && !frame.sceneRoots) frame.root = object;

  // Overrides come after the template's own values and resolve in the outer content
  ApplyProperties(description, *object, frame);
  // These fields queue behind the template's own and are read in that order, so the last one wins:
  // with speed 5 in the template and 8 in "set", the component reads 5 first and then 8.
  if (auto set = description.find("set"); set != description.end()) {
    ApplySettings(*set, *object, frame);
  }
  if (auto overrides = description.find("overrides"); overrides != description.end()) {
    if (!overrides->is_object()) {
      Fail(frame.file, object->Path(), "\"overrides\" must map object paths to settings");
    } else {
      for (const auto& [path, settings] : overrides->items()) {
        // Find rejects an empty path, so the instance's root is chosen here. Components and
        // children added by this description do not exist yet, which limits overrides to what the
        // template itself built.
        Transform* target = path.empty() ? &object->transform() : object->transform().Find(path);
        if (!target) {
          Fail(frame.file, object->Path(),
               fmt::format("override names '{}', which the template '{}' does not have", path,
                           templateName));
          continue;
        }
        ApplyProperties(settings, *target->gameObject(), frame);
        // For settings that are not an object find returns end, so the error ApplyProperties has
        // already logged is not followed by a second one.
        if (auto nestedSet = settings.find("set"); nestedSet != settings.end()) {
          ApplySettings(*nestedSet, *target->gameObject(), frame);
        }
      }
    }
  }
  if (auto components = description.find("components"); components != description.end()) {
    AddComponents(*components, *object, frame);
  }
  if (auto children = description.find("children"); children != description.end()) {
    if (children->is_array()) {
      for (const auto& child : *children) BuildObject(child, &object->transform(), frame);
    } else {
      Fail(frame.file, object->Path(), "\"children\" must be an array");
    }
  }
  return object;
}

void TemplateBuilder::ApplyProperties(const nlohmann::json& description, GameObject& object,
                                      const Frame& frame) {
  if (!description.is_object()) {
    Fail(frame.file, object.Path(), "expected an object description, got " + description.dump());
    return;
  }
  // Seeded from the object because the values are written back below whether or not the
  // description names them. With the struct's defaults, an override giving just a position would
  // also reset the name, tag and scale.
  ObjectSettings settings;
  settings.name = object.name();
  settings.tag = object.tag();
  settings.layer = object.layer();
  settings.active = object.activeSelf();
  settings.position = object.transform().localPosition();
  settings.rotation = object.transform().localEulerAngles();
  settings.scale = object.transform().localScale();
  ReadContext context;
  context.file = frame.file;
  context.objectPath = object.Path();
  context.errorCount = &errors_;
  FieldReader reader(description, context);
  settings.Reflect(reader);
  if (settings.layer < 0 || settings.layer > 31) {
    reader.Fail("layer", fmt::format("must be between 0 and 31, got {}", settings.layer));
    settings.layer = object.layer();
  }
  object.SetName(settings.name);
  object.SetTag(settings.tag);
  object.SetLayer(settings.layer);
  object.transform().SetLocalPosition(settings.position);
  // Written only when given: the seeded angles are derived from the quaternion, and a round trip
  // through euler angles could alter a rotation nobody meant to touch.
  if (description.contains("rotation")) object.transform().SetLocalEulerAngles(settings.rotation);
  object.transform().SetLocalScale(settings.scale);
  object.SetActive(settings.active);
}

void TemplateBuilder::AddComponents(const nlohmann::json& components, GameObject& object,
                                    const Frame& frame) {
  if (!components.is_array()) {
    Fail(frame.file, object.Path(), "\"components\" must be an array");
    return;
  }
  for (const auto& description : components) {
    // For a non-object both sides of the next test are end(), so one check covers a wrong shape
    // and a missing key.
    auto type = description.is_object() ? description.find("type") : description.end();
    if (type == description.end() || !type->is_string()) {
      Fail(frame.file, object.Path(), "a component needs a \"type\" name");
      continue;
    }
    std::string typeName = type->get<std::string>();
    const TypeRegistry::Entry* entry = world_.types().Find(typeName);
    if (!entry || entry->isAsset) {
      Fail(frame.file, object.Path(), fmt::format("unknown component type '{}'", typeName));
      continue;
    }
    std::unique_ptr<Object> created = entry->create();
    // Register admits only component and asset types and assets were refused above, so the cast
    // holds. Ownership passes straight on to the object, while the raw pointer stays in use for
    // the queue.
    auto* component = static_cast<Component*>(created.release());
    object.AddComponent(std::unique_ptr<Component>(component));
    if (auto enabled = description.find("enabled"); enabled != description.end()) {
      if (enabled->is_boolean()) {
        component->SetEnabled(enabled->get<bool>());
      } else {
        Fail(frame.file, object.Path(), typeName + ".enabled: expected true or false");
      }
    }
    // Only addresses of the JSON and the frame are stored, so both must stay in place until
    // ReadPendingFields has run at the end of Build.
    pending_.push_back({component, &description, &frame, typeName});
  }
}

void TemplateBuilder::ApplySettings(const nlohmann::json& settings, GameObject& object,
                                    const Frame& frame) {
  if (!settings.is_object()) {
    Fail(frame.file, object.Path(), "\"set\" must map component types to field values");
    return;
  }
  for (const auto& [typeName, fields] : settings.items()) {
    Component* target = nullptr;
    // Matches on the registered name of the component's dynamic type. If the object has several of
    // one type, the first takes the settings.
    for (const auto& component : object.components()) {
      const TypeRegistry::Entry* entry = world_.types().Find(typeid(*component));
      if (entry && entry->name == typeName) {
        target = component.get();
        break;
      }
    }
    if (!target) {
      Fail(frame.file, object.Path(), fmt::format("the object has no '{}' to set", typeName));
      continue;
    }
    pending_.push_back({target, &fields, &frame, typeName});
  }
}

GameObject* TemplateBuilder::Resolve(const Frame& frame, const std::string& path) const {
  if (frame.sceneRoots) {
    // In a scene the first segment names a root: "Lamp/Bulb" splits into "Lamp" and "Bulb", and
    // plain "Lamp" leaves the rest empty. The first root with that name decides, even if a later
    // namesake has the child.
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
    for (GameObject* root : *frame.sceneRoots) {
      if (root->name() != first) continue;
      if (rest.empty()) return root;
      Transform* found = root->transform().Find(rest);
      return found ? found->gameObject() : nullptr;
    }
    return nullptr;
  }
  if (!frame.root) return nullptr;
  // Paths in an object template start below its root and do not include the root's own name.
  if (path.empty() || path == ".") return frame.root;
  Transform* found = frame.root->transform().Find(path);
  return found ? found->gameObject() : nullptr;
}

void TemplateBuilder::ReadPendingFields() {
  for (const PendingFields& pending : pending_) {
    // A component may have been destroyed between queueing and reading; its fields are then
    // skipped without an error.
    if (!pending.component->IsAlive()) continue;
    const Frame& frame = *pending.frame;
    ReadContext context;
    context.file = frame.file;
    context.objectPath = pending.component->gameObject().Path();
    context.owner = pending.typeName;
    context.resources = &world_.resources();
    context.errorCount = &errors_;
    context.resolve = [this, &frame](const nlohmann::json& value, std::string& error) -> Object* {
      std::string path;
      if (value.is_string()) {
        path = value.get<std::string>();
      } else if (value.is_object() && value.contains("ref") && value["ref"].is_string()) {
        path = value["ref"].get<std::string>();
      } else {
        error = "expected an object path or {\"ref\": path}, got " + value.dump();
        return nullptr;
      }
      GameObject* found = Resolve(frame, path);
      if (!found) error = fmt::format("no object at path '{}'", PathText(path));
      return found;
    };
    FieldReader reader(*pending.fields, context);
    // The lookup goes unchecked because both places that queue fields have already found the
    // component's type in the registry.
    world_.types().Find(typeid(*pending.component))->read(*pending.component, reader);
  }
  pending_.clear();
}

GameObject* TemplateBuilder::Clone(const GameObject& original, Transform* parent) {
  World::BuildScope scope(world_);
  std::unordered_map<const Object*, Object*> copies;
  std::vector<std::pair<const Component*, Component*>> components;

  auto copyObject = [&](auto& self, const GameObject& source, Transform* into) -> GameObject* {
    GameObject& copy = world_.CreateGameObject(source.name(), into);
    copies[&source] = &copy;
    copies[&source.transform()] = &copy;
    copy.SetTag(source.tag());
    copy.SetLayer(source.layer());
    // Local values are copied unchanged, so under a different parent the clone's world pose
    // follows that parent.
    copy.transform().SetLocalPosition(source.transform().localPosition());
    copy.transform().SetLocalRotation(source.transform().localRotation());
    copy.transform().SetLocalScale(source.transform().localScale());
    copy.SetActive(source.activeSelf());
    for (const auto& component : source.components()) {
      if (!component->IsAlive()) continue;
      const TypeRegistry::Entry* entry = world_.types().Find(typeid(*component));
      // An unregistered type cannot be created or read, so the clone goes on without that
      // component. References to it find no entry in copies and keep pointing to the original.
      if (!entry) {
        Fail("(clone)", source.Path(),
             fmt::format("cannot copy a {}: its type is not registered",
                         DemangledName(typeid(*component))));
        continue;
      }
      std::unique_ptr<Object> created = entry->create();
      auto* added = static_cast<Component*>(created.release());
      copy.AddComponent(std::unique_ptr<Component>(added));
      added->SetEnabled(component->enabled());
      copies[component.get()] = added;
      // Fields wait until the whole tree exists; a reference to a later sibling would otherwise
      // miss its copy.
      components.emplace_back(component.get(), added);
    }
    for (const Transform* child : source.transform().children()) {
      self(self, *child->gameObject(), &copy.transform());
    }
    return &copy;
  };
  GameObject* root = copyObject(copyObject, original, parent);
  root->SetName(original.name() + "(Clone)");

  // References inside the copied tree point to the copies; others keep their target
  std::vector<const Object*> referenced;
  // An asset is written by name. Any other object is written as its position in referenced, so the
  // third one becomes {"$clone": 2}. The list is shared by all components and only grows, which
  // keeps earlier positions valid.
  ReferenceEncoder encode = [&referenced](const Object* object) -> nlohmann::json {
    if (auto* asset = dynamic_cast<const Asset*>(object)) return asset->name();
    referenced.push_back(object);
    return {{"$clone", referenced.size() - 1}};
  };
  for (auto [source, copy] : components) {
    const TypeRegistry::Entry* entry = world_.types().Find(typeid(*source));
    FieldWriter writer(encode);
    // The copy receives just what the type's Reflect visits; state outside it keeps the value the
    // new component was created with.
    entry->write(*source, writer);
    ReadContext context;
    context.file = "(clone)";
    context.objectPath = copy->gameObject().Path();
    context.owner = entry->name;
    context.resources = &world_.resources();
    context.errorCount = &errors_;
    context.resolve = [&](const nlohmann::json& value, std::string& error) -> Object* {
      // The default equals the list size, so a missing key fails the same range check as an index
      // that is too large.
      size_t index = value.value("$clone", referenced.size());
      if (index >= referenced.size()) {
        error = "bad clone reference";
        return nullptr;
      }
      const Object* target = referenced[index];
      auto mapped = copies.find(target);
      // A target without a copy lies outside the cloned tree or was skipped, and both trees then
      // share it. The const_cast undoes the const that the encoder's parameter added.
      return mapped != copies.end() ? mapped->second : const_cast<Object*>(target);
    };
    FieldReader reader(writer.Result(), context);
    entry->read(*copy, reader);
  }
  return root;
}

}  // namespace engine
