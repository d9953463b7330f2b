/*
 * Builds live objects from JSON templates and scenes, and copies live object trees. Objects and
 * components are created first, while component fields are queued in pending_ and read only once
 * the tree they belong to exists, so a reference may name an object described later. Each content
 * file being built has a Frame that gives its file for messages and the root or scene roots its
 * paths start from. A nested instance gets its own Frame and has its fields read before the outer
 * content overrides them. Clone uses the same field readers, but passes references as tokens
 * instead of paths.
 */
#include "engine/scene/template_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/content_limits.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/field_writer.h"
#include "engine/scene/object_world.h"
#include "engine/scene/template.h"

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

// An empty path means the template root, which a message would otherwise show as a pair of empty
// quotes.
std::string PathText(const std::string& path) {
  return path.empty() ? "(root)" : path;
}

}  // namespace

// Logs and counts an error without stopping the build; callers skip the bad part and carry on with
// the rest.
void TemplateBuilder::Fail(const std::string& file, const std::string& where,
                           const std::string& message) {
  ++errors_;
  Log::Error(fmt::format("{}: {}: {}", file, where, message));
}

std::vector<GameObject*> TemplateBuilder::Build(const Template& source, Transform* parent) {
  ObjectWorld::BuildScope scope(world_);
  // An empty building_ marks the outermost build. Its file is given to all objects made below it,
  // so an object from a template placed in a scene carries the scene's file, while error messages
  // use the file of the frame.
  if (building_.empty()) {
    objectsBuilt_ = 0;
    tooManyReported_ = false;
    contentFile_ = std::make_shared<const std::string>(source.file().string());
  }
  // Frames and root lists are held by pointer because queued fields and frames keep their
  // addresses while the vectors around them grow.
  building_.push_back(&source);
  auto& frame = *frames_.emplace_back(std::make_unique<Frame>());
  frame.file = source.file().string();
  if (source.isScene()) {
    frame.sceneRoots = sceneRoots_.emplace_back(std::make_unique<std::vector<GameObject*>>()).get();
  }
  std::vector<GameObject*> roots;
  for (const auto& description : source.roots()) {
    if (!source.isScene()) frame.root = nullptr;
    GameObject* root = BuildObject(description, parent, frame);
    // A root that could not be built stays in the result as null, so the result lines up with the
    // descriptions. The frame's list leaves it out, because Resolve uses its entries unchecked.
    roots.push_back(root);
    if (frame.sceneRoots && root) frame.sceneRoots->push_back(root);
  }
  // Runs after the last root, so fields of the first root can refer to objects under any other.
  ReadPendingFields(0);
  building_.pop_back();
  return roots;
}

// Returns null, with the error reported, when nothing is built; siblings are still built. The
// place named in errors is the parent's path, since the object itself does not exist yet.
GameObject* TemplateBuilder::BuildObject(const nlohmann::json& description, Transform* parent,
                                         Frame& frame) {
  std::string where = parent ? parent->gameObject()->Path() : "(top level)";
  if (!description.is_object()) {
    Fail(frame.file, where,
         "an object must be a JSON object, got " + FieldReader::Describe(description));
    return nullptr;
  }
  // depth_ grows by one for a list of children and by one for an instance, so a child that is an
  // instance uses up two levels.
  if (depth_ >= limits::kHierarchyDepth) {
    Fail(frame.file, where,
         fmt::format("objects and template instances nest more than {} deep; the deeper ones "
                     "are not built",
                     limits::kHierarchyDepth));
    return nullptr;
  }
  if (description.contains("instance")) {
    ++depth_;
    GameObject* instance = BuildInstance(description, parent, frame);
    --depth_;
    return instance;
  }
  // Instances return above without counting, and the object they create is counted when its own
  // description gets here. With a limit of 3, the fourth object is the first one refused, and only
  // that one is reported.
  if (++objectsBuilt_ > limits::kObjectsPerBuild) {
    if (!tooManyReported_) {
      Fail(frame.file, where,
           fmt::format("the content makes more than {} objects; the rest are not built",
                       limits::kObjectsPerBuild));
    }
    tooManyReported_ = true;
    return nullptr;
  }

  // A name of the wrong kind is reported by ApplyProperties
  auto name = description.find("name");
  GameObject& object = world_.CreateGameObject(
      name != description.end() && name->is_string() ? name->get<std::string>() : "GameObject",
      parent);
  object.contentFile_ = contentFile_;
  // Set before components and children are handled, so the first object made in a template frame
  // is its root. Scenes leave it null and resolve through their root list.
  if (!frame.root && !frame.sceneRoots) frame.root = &object;
  // The two extra keys are handled just below; without them here they would be rejected as
  // unknown.
  ApplyProperties(description, object, frame, {"components", "children"});
  if (auto components = description.find("components"); components != description.end()) {
    AddComponents(*components, object, frame);
  }
  if (auto children = description.find("children"); children != description.end()) {
    AddChildren(*children, object, frame);
  }
  return &object;
}

// Gives a template that can be placed as an instance: loaded, not a scene, with exactly one root
// and not already under construction. Anything else is reported with the place of the instance and
// gives null.
const Template* TemplateBuilder::FindTemplate(const nlohmann::json& name, const Frame& frame,
                                              const std::string& where) {
  if (!name.is_string()) {
    Fail(frame.file, where,
         "instance: expected the name of a template, got " + FieldReader::Describe(name));
    return nullptr;
  }
  const std::string text = name.get<std::string>();
  Resources& resources = world_.resources();
  // Asked separately so that a misspelt name and content that exists but fails to load get
  // different messages.
  if (!resources.Exists(text)) {
    Fail(frame.file, where, fmt::format("instance: there is no template named '{}'", text));
    return nullptr;
  }
  Asset* asset = resources.LoadAsset(text);
  auto* found = dynamic_cast<const Template*>(asset);
  if (!asset) {
    Fail(frame.file, where, fmt::format("instance: the template '{}' could not be loaded", text));
  } else if (!found) {
    Fail(frame.file, where,
         fmt::format("instance: '{}' is a {} asset, not a template", text,
                     world_.types().DisplayName(typeid(*asset))));
  } else if (found->isScene() || found->roots().size() != 1) {
    Fail(frame.file, where, fmt::format("instance: '{}' is a scene, not a template", text));
    // Compares addresses, which works because an asset is loaded once and kept. If A places B and
    // B places A, the message ends in (A > B > A).
    found = nullptr;
  } else if (std::find(building_.begin(), building_.end(), found) != building_.end()) {
    std::string chain;
    for (const Template* outer : building_) chain += outer->name() + " > ";
    Fail(frame.file, where,
         fmt::format("instance: '{}' would contain itself ({}{})", text, chain, text));
    found = nullptr;
  }
  return found;
}

// Builds the template's root in a frame of its own, then applies the outer description on top. The
// order decides which value wins: the template's own fields, then set, then overrides, as each is
// queued or read after the one before.
GameObject* TemplateBuilder::BuildInstance(const nlohmann::json& description, Transform* parent,
                                           Frame& frame) {
  std::string where = parent ? parent->gameObject()->Path() : "(top level)";
  const Template* source = FindTemplate(description["instance"], frame, where);
  if (!source) return nullptr;
  auto& inner = *frames_.emplace_back(std::make_unique<Frame>());
  inner.file = source->file().string();
  building_.push_back(source);
  // Marks where this template's queued fields begin. With 3 outer entries waiting and 2 added by
  // the template, entries 3 and 4 are read and the outer 3 stay queued.
  const size_t firstPending = pending_.size();
  GameObject* object = BuildObject(source->roots()[0], parent, inner);
  // The template's own references name its objects as it wrote them, before overrides rename any
  ReadPendingFields(firstPending);
  // Popped before the additions below, so children added to this instance may place the same
  // template again without counting as a cycle.
  building_.pop_back();
  if (!object) return nullptr;
  // Covers a template whose root is itself an instance: the object was made in the inner frame, so
  // the outer one has no root yet.
  if (!frame.root && !frame.sceneRoots) frame.root = object;

  // Overrides come after the template's own values and resolve in the outer content
  ApplyProperties(description, *object, frame,
                  {"instance", "set", "overrides", "components", "children"});
  if (auto set = description.find("set"); set != description.end()) {
    ApplySettings(*set, *object, frame);
  }
  if (auto overrides = description.find("overrides"); overrides != description.end()) {
    ApplyOverrides(*overrides, *object, *source, frame);
  }
  if (auto components = description.find("components"); components != description.end()) {
    AddComponents(*components, *object, frame);
  }
  if (auto children = description.find("children"); children != description.end()) {
    AddChildren(*children, *object, frame);
  }
  return object;
}

// Applies settings to objects inside an instance, found by path from its root. A path that finds
// nothing is reported and the other overrides still apply.
void TemplateBuilder::ApplyOverrides(const nlohmann::json& overrides, GameObject& instance,
                                     const Template& source, const Frame& frame) {
  if (!overrides.is_object()) {
    Fail(frame.file, instance.Path(),
         "overrides: expected an object mapping object paths to settings, got " +
             FieldReader::Describe(overrides));
    return;
  }
  // Every path is looked up before any override renames an object on the way
  std::vector<std::pair<GameObject*, const nlohmann::json*>> targets;
  for (const auto& [path, settings] : overrides.items()) {
    // An empty path or a dot means the root of the instance itself.
    Transform* target =
        path.empty() || path == "." ? &instance.transform() : instance.transform().Find(path);
    if (!target) {
      Fail(frame.file, instance.Path(),
           fmt::format("overrides: the template '{}' has no object at '{}'", source.name(), path));
      continue;
    }
    targets.emplace_back(target->gameObject(), &settings);
  }
  for (auto [target, settings] : targets) {
    // Only set is allowed besides the object settings, so an override cannot add components or
    // children.
    ApplyProperties(*settings, *target, frame, {"set"});
    // ApplyProperties has already reported settings that are not an object.
    if (!settings->is_object()) continue;
    if (auto set = settings->find("set"); set != settings->end()) {
      ApplySettings(*set, *target, frame);
    }
  }
}

// Starts from the object's current values, so a key that is not given leaves its setting alone.
// This lets one method serve both new objects and overrides of finished ones. The keys in
// otherKeys are left to the caller and only kept from being rejected as unknown.
void TemplateBuilder::ApplyProperties(const nlohmann::json& description, GameObject& object,
                                      const Frame& frame,
                                      std::initializer_list<std::string_view> otherKeys) {
  if (!description.is_object()) {
    Fail(frame.file, object.Path(),
         "expected an object description, got " + FieldReader::Describe(description));
    return;
  }
  // Errors below name the object as this description names it
  if (auto name = description.find("name"); name != description.end() && name->is_string()) {
    object.SetName(name->get<std::string>());
  }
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
  reader.RejectUnknownKeys(otherKeys);
  // A value out of range falls back to what the object had: layer 32 is reported and the old layer
  // stays.
  if (settings.layer < 0 || settings.layer > 31) {
    reader.Fail("layer",
                fmt::format("expected a whole number from 0 to 31, got {}", settings.layer));
    settings.layer = object.layer();
  }
  // Beyond these, world positions and sizes overflow into infinity a few levels down
  auto withinLimit = [](glm::vec3 value, float limit) {
    return std::abs(value.x) <= limit && std::abs(value.y) <= limit && std::abs(value.z) <= limit;
  };
  // Quotes the value as the description wrote it, for the messages below.
  auto given = [&description](const char* key) {
    auto it = description.find(key);
    return it == description.end() ? std::string("nothing") : FieldReader::Describe(*it);
  };
  if (!withinLimit(settings.position, limits::kPosition)) {
    reader.Fail("position", fmt::format("expected coordinates from -{0} to {0}, got {1}",
                                        limits::kPosition, given("position")));
    settings.position = object.transform().localPosition();
  }
  if (!withinLimit(settings.scale, limits::kScale)) {
    reader.Fail("scale", fmt::format("expected factors from -{0} to {0}, got {1}", limits::kScale,
                                     given("scale")));
    settings.scale = object.transform().localScale();
  }
  object.SetName(settings.name);
  object.SetTag(settings.tag);
  object.SetLayer(settings.layer);
  object.transform().SetLocalPosition(settings.position);
  // Only when given: a round trip through euler angles would disturb the template's rotation
  if (description.contains("rotation")) object.transform().SetLocalEulerAngles(settings.rotation);
  object.transform().SetLocalScale(settings.scale);
  object.SetActive(settings.active);
}

void TemplateBuilder::AddComponents(const nlohmann::json& components, GameObject& object,
                                    const Frame& frame) {
  if (!components.is_array()) {
    Fail(frame.file, object.Path(),
         "components: expected an array, got " + FieldReader::Describe(components));
    return;
  }
  // A bad entry is skipped and the rest are still added; the index in the message counts from 0
  // over all entries, bad ones included.
  for (size_t i = 0; i < components.size(); ++i) {
    const nlohmann::json& description = components[i];
    const std::string field = fmt::format("components[{}]", i);
    // An entry that is not an object yields end(), so the test below stops before it reads the
    // type.
    auto type = description.is_object() ? description.find("type") : description.end();
    if (type == description.end() || !type->is_string()) {
      Fail(frame.file, object.Path(),
           fmt::format("{}: expected {{\"type\": \"ComponentType\", fields...}}, got {}", field,
                       FieldReader::Describe(description)));
      continue;
    }
    std::string typeName = type->get<std::string>();
    const TypeRegistry::Entry* entry = world_.types().Find(typeName);
    if (!entry || entry->isAsset) {
      Fail(frame.file, object.Path(),
           entry ? fmt::format("{}: '{}' is an asset type, not a component type", field, typeName)
                 : fmt::format("{}: unknown component type '{}'", field, typeName));
      continue;
    }
    // The asset check above is what allows the cast to Component. Ownership goes straight on to
    // the object, and the raw pointer is kept for the queue.
    std::unique_ptr<Object> created = entry->create();
    auto* component = static_cast<Component*>(created.release());
    object.AddComponent(std::unique_ptr<Component>(component));
    // Needs the component attached already, since its error message asks for the component's
    // object.
    ApplyEnabled(description, *component, typeName, frame);
    // Keeps pointers into the template's JSON and to the frame, so both must stay in place until
    // ReadPendingFields has run.
    pending_.push_back({component, &description, &frame, typeName});
  }
}

void TemplateBuilder::AddChildren(const nlohmann::json& children, GameObject& object,
                                  Frame& frame) {
  if (!children.is_array()) {
    Fail(frame.file, object.Path(),
         "children: expected an array, got " + FieldReader::Describe(children));
    return;
  }
  ++depth_;
  for (const auto& child : children) BuildObject(child, &object.transform(), frame);
  --depth_;
}

// Handled apart from the fields, which are read later, and does nothing when the key is absent.
void TemplateBuilder::ApplyEnabled(const nlohmann::json& fields, Component& component,
                                   const std::string& typeName, const Frame& frame) {
  auto enabled = fields.find("enabled");
  if (enabled == fields.end()) return;
  if (enabled->is_boolean()) {
    component.SetEnabled(enabled->get<bool>());
  } else {
    Fail(frame.file, component.gameObject().Path(),
         fmt::format("{}.enabled: expected true or false, got {}", typeName,
                     FieldReader::Describe(*enabled)));
  }
}

// Queues new field values for components the object already has, keyed by type name. They are read
// after entries queued earlier, so they replace those values, and their references resolve in the
// frame of the content that wrote them.
void TemplateBuilder::ApplySettings(const nlohmann::json& settings, GameObject& object,
                                    const Frame& frame) {
  if (!settings.is_object()) {
    Fail(frame.file, object.Path(),
         "set: expected an object mapping component types to field values, got " +
             FieldReader::Describe(settings));
    return;
  }
  for (const auto& [typeName, fields] : settings.items()) {
    if (!fields.is_object()) {
      Fail(frame.file, object.Path(),
           fmt::format("set.{}: expected an object of field values, got {}", typeName,
                       FieldReader::Describe(fields)));
      continue;
    }
    Component* target = nullptr;
    // Takes the first component whose exact type has this name. typeid of the reference gives the
    // dynamic type, so a derived component is not found under its base's name. Further components
    // of the same type cannot be reached by set.
    for (const auto& component : object.components()) {
      const Component& present = *component;
      const TypeRegistry::Entry* entry = world_.types().Find(typeid(present));
      if (entry && entry->name == typeName) {
        target = component.get();
        break;
      }
    }
    if (!target) {
      const TypeRegistry::Entry* entry = world_.types().Find(typeName);
      Fail(frame.file, object.Path(),
           entry && !entry->isAsset
               ? fmt::format("set.{0}: the object has no {0} component", typeName)
               : fmt::format("set.{0}: unknown component type '{0}'", typeName));
      continue;
    }
    ApplyEnabled(fields, *target, typeName, frame);
    pending_.push_back({target, &fields, &frame, typeName});
  }
}

// Finds an object by a path written in the frame's content. In a scene the first part names a
// root: "Room/Door" looks for the root Room, then for Door below it. In a template the path starts
// below the root, whose own name is not part of it.
GameObject* TemplateBuilder::Resolve(const Frame& frame, const std::string& path) const {
  if (frame.sceneRoots) {
    std::string first = path.substr(0, path.find('/'));
    std::string rest = path.size() > first.size() ? path.substr(first.size() + 1) : "";
    for (GameObject* root : *frame.sceneRoots) {
      // The first root of that name decides; a later root of the same name is not tried, even if
      // the rest of the path is missing here.
      if (root->name() != first) continue;
      if (rest.empty()) return root;
      Transform* found = root->transform().Find(rest);
      return found ? found->gameObject() : nullptr;
    }
    return nullptr;
  }
  if (!frame.root) return nullptr;
  if (path.empty() || path == ".") return frame.root;
  Transform* found = frame.root->transform().Find(path);
  return found ? found->gameObject() : nullptr;
}

// Reads the queued fields from index first to the end, in the order they were queued, then drops
// them. Entries before first belong to outer content that is still being built and stay queued.
void TemplateBuilder::ReadPendingFields(size_t first) {
  for (size_t i = first; i < pending_.size(); ++i) {
    const PendingFields& pending = pending_[i];
    // The object or component may have been destroyed since it was queued.
    if (!pending.component->IsAlive()) continue;
    const Frame& frame = *pending.frame;
    ReadContext context;
    context.file = frame.file;
    context.objectPath = pending.component->gameObject().Path();
    context.owner = pending.typeName;
    context.resources = &world_.resources();
    context.errorCount = &errors_;
    // Accepts a plain path or an object with a ref key, and hands the reader the GameObject found
    // there, whatever kind of reference the field holds.
    context.resolve = [this, &frame](const nlohmann::json& value, std::string& error) -> Object* {
      std::string path;
      if (value.is_string()) {
        path = value.get<std::string>();
      } else if (value.is_object() && value.contains("ref") && value["ref"].is_string()) {
        path = value["ref"].get<std::string>();
      } else {
        error =
            "expected an object path or {\"ref\": \"path\"}, got " + FieldReader::Describe(value);
        return nullptr;
      }
      GameObject* found = Resolve(frame, path);
      if (!found) {
        error =
            frame.sceneRoots
                ? fmt::format("there is no object at '{}' in the scene", PathText(path))
                : fmt::format("there is no object at '{}' below the template root", PathText(path));
      }
      return found;
    };
    FieldReader reader(*pending.fields, context);
    // Not checked for null: a queued component was either created from a registry entry or matched
    // to one by set.
    world_.types().Find(typeid(*pending.component))->read(*pending.component, reader);
    // Both keys were dealt with before the fields were queued.
    reader.RejectUnknownKeys({"type", "enabled"});
  }
  pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(first), pending_.end());
}

// Copies in two passes: first the objects with their components, noting in copies which original
// became which copy, then the component fields. The fields must wait for the complete map, as a
// component may refer to an object further down the tree.
GameObject* TemplateBuilder::Clone(const GameObject& original, Transform* parent) {
  ObjectWorld::BuildScope scope(world_);
  std::unordered_map<const Object*, Object*> copies;
  std::vector<std::pair<const Component*, Component*>> components;

  // Takes itself as a parameter because a lambda cannot name itself to recurse.
  auto copyObject = [&](auto& self, const GameObject& source, Transform* into) -> GameObject* {
    GameObject& copy = world_.CreateGameObject(source.name(), into);
    copies[&source] = &copy;
    // A reference to the transform leads to the copied GameObject, as the path resolver also hands
    // out GameObjects only.
    copies[&source.transform()] = &copy;
    copy.contentFile_ = source.contentFile_;
    copy.SetTag(source.tag());
    copy.SetLayer(source.layer());
    copy.transform().SetLocalPosition(source.transform().localPosition());
    copy.transform().SetLocalRotation(source.transform().localRotation());
    copy.transform().SetLocalScale(source.transform().localScale());
    copy.SetActive(source.activeSelf());
    for (const auto& component : source.components()) {
      if (!component->IsAlive()) continue;
      const Component& copied = *component;
      const TypeRegistry::Entry* entry = world_.types().Find(typeid(copied));
      // Without a registry entry there is nothing to create or read the component with, so the
      // copy goes on without it.
      if (!entry) {
        Fail("(clone)", source.Path(),
             fmt::format("cannot copy a {}: its type is not registered",
                         world_.types().DisplayName(typeid(copied))));
        continue;
      }
      std::unique_ptr<Object> created = entry->create();
      auto* added = static_cast<Component*>(created.release());
      copy.AddComponent(std::unique_ptr<Component>(added));
      // Set here because enabled is not among the fields that the second pass carries over.
      added->SetEnabled(component->enabled());
      copies[component.get()] = added;
      components.emplace_back(component.get(), added);
    }
    for (const Transform* child : source.transform().children()) {
      self(self, *child->gameObject(), &copy.transform());
    }
    return &copy;
  };
  GameObject* root = copyObject(copyObject, original, parent);
  // Only the root gets the suffix; objects below keep their names, so paths within the tree still
  // match.
  root->SetName(original.name() + "(Clone)");

  // Every reference, assets included, travels as a token for the very object it named: references
  // inside the copied tree then point to the copies, all others keep their target
  std::vector<const Object*> referenced;
  // The token is the position in referenced: the first reference written becomes {"$clone": 0},
  // the next {"$clone": 1}. The list is shared by all components, so numbers do not repeat.
  ReferenceEncoder encode = [&referenced](const Object* object) -> nlohmann::json {
    referenced.push_back(object);
    return {{"$clone", referenced.size() - 1}};
  };
  auto lookup = [&referenced](const nlohmann::json& value, std::string& error) -> const Object* {
    // A value without a token gets the list's size as its index, one past the end, and so fails
    // the range check below.
    size_t index = value.is_object() ? value.value("$clone", referenced.size()) : referenced.size();
    if (index < referenced.size()) return referenced[index];
    error = "bad clone reference " + FieldReader::Describe(value);
    return nullptr;
  };
  for (auto [source, copy] : components) {
    const TypeRegistry::Entry* entry = world_.types().Find(typeid(*source));
    FieldWriter writer(encode);
    entry->write(*source, writer);
    ReadContext context;
    context.file = "(clone)";
    context.objectPath = copy->gameObject().Path();
    context.owner = entry->name;
    context.resources = &world_.resources();
    context.errorCount = &errors_;
    // A reference from one copied object to another becomes a reference between the copies; one to
    // an object outside the tree still points to that same object.
    context.resolve = [&](const nlohmann::json& value, std::string& error) -> Object* {
      const Object* target = lookup(value, error);
      if (!target) return nullptr;
      auto mapped = copies.find(target);
      return mapped != copies.end() ? mapped->second : const_cast<Object*>(target);
    };
    // Assets are shared and not copied, so the map is not consulted. The cast gives null when the
    // token names something other than an asset.
    context.resolveAsset = [&](const nlohmann::json& value, std::string& error) -> Asset* {
      return const_cast<Asset*>(dynamic_cast<const Asset*>(lookup(value, error)));
    };
    FieldReader reader(writer.Result(), context);
    entry->read(*copy, reader);
  }
  return root;
}

}  // namespace engine
