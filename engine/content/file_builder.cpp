/*
 * Turns the parsed JSON of one content file into dormant objects, or reads it as a data asset, and
 * reports problems with the place where they were found. Nodes are built depth first: a prefab
 * instance or a fresh object gets its own keys, then overrides, components and children.
 * References met on the way wait in m_deferred and are bound once the whole tree exists, so one
 * may point at an object written later in the file. Error raises m_failed instead of throwing,
 * which lets one pass find several problems; nothing lowers that flag again, so a builder serves
 * one file.
 */
#include "engine/content/file_builder.h"

#include <exception>
#include <set>
#include <unordered_map>

#include "engine/content/content_library.h"
#include "engine/core/layers.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/text.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Deeper trees than this are certainly authoring mistakes (or hostile input), and refusing
// them keeps the recursive build far from the end of the stack.
constexpr int kMaxNodeDepth = 128;

// A key added here passes the check in BuildNode but does nothing until ApplyObjectKey or
// BuildNode itself handles it.
const std::set<std::string>& NodeKeys() {
  static const std::set<std::string> keys = {"name",  "tag",        "layer",    "active", "position", "rotation",
                                             "scale", "components", "children", "prefab", "overrides"};
  return keys;
}

}  // namespace

FileBuilder::FileBuilder(ContentLibrary& library, std::string file) : m_library(library), m_file(std::move(file)) {}

// Records the failure and returns, so callers must leave or skip the bad part themselves. An empty
// jsonPath, meaning the document as a whole, is reported as "/".
void FileBuilder::Error(const std::string& message) {
  m_failed = true;
  m_library.Report(m_file, jsonPath.empty() ? "/" : jsonPath, message);
}

Object* FileBuilder::BuildTemplate(const Json& doc, const std::string& defaultName) {
  m_mode = Mode::Template;
  World& world = m_library.world();
  try {
    // The root counts as depth 0 here, while the roots of a scene start at 1, so a template may
    // hold one more level than a scene before kMaxNodeDepth stops it.
    m_root = BuildNode(doc, nullptr, &world.templates(), defaultName, 0);
    // Runs even when the build has already reported errors, so that dangling references show up in
    // the same pass. m_root must be set first, because ResolvePath searches from it.
    if (m_root) ResolveReferences();
  } catch (const std::exception& e) {
    // An exception thrown while binding leaves jsonPath on the reference being bound; clearing it
    // makes the report speak of the file as a whole.
    jsonPath.clear();
    Error(std::string("internal error while building: ") + e.what());
  }
  // A single error anywhere rejects the tree, even if the root itself was built.
  if (m_failed) {
    if (m_root) world.Destroy(m_root);
    return nullptr;
  }
  return m_root;
}

// On false, objects created before or after the error stay in `scene`; nothing here destroys them.
bool FileBuilder::BuildScene(const Json& doc, Scene& scene) {
  m_mode = Mode::Scene;
  m_scene = &scene;
  try {
    if (!doc.is_object()) {
      Error("a scene file must be an object {\"objects\": [...]}, found " + detail::JsonTypeName(doc));
      return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() != "objects") {
        PathScope scope(*this, text::JsonPointerToken(it.key()));
        Error("unknown key \"" + it.key() + "\" (a scene file holds only \"objects\")");
      }
    }
    const auto objects = doc.find("objects");
    if (objects == doc.end()) {
      Error("a scene file needs an \"objects\" list");
      return false;
    }
    PathScope scope(*this, "objects");
    if (!objects->is_array()) {
      Error("expected a list of objects, found " + detail::JsonTypeName(*objects));
      return false;
    }
    for (size_t i = 0; i < objects->size(); ++i) {
      PathScope item(*this, std::to_string(i));
      // The result can be ignored: a node that fails has gone through Error, and m_failed decides
      // the return value. A null parent makes the object a root of the scene.
      BuildNode((*objects)[i], nullptr, &scene, "Object", 1);
    }
    jsonPath.clear();
    ResolveReferences();
  } catch (const std::exception& e) {
    jsonPath.clear();
    Error(std::string("internal error while building: ") + e.what());
  }
  return !m_failed;
}

bool FileBuilder::ReadAsset(const Json& doc, const std::function<bool(const Json&, ReadContext&)>& read) {
  m_mode = Mode::Asset;
  bool ok = false;
  try {
    ok = read(doc, *this);
  } catch (const std::exception& e) {
    jsonPath.clear();
    Error(std::string("internal error while reading: ") + e.what());
  }
  // Both are needed, since `read` may return true after reporting an error, or false without
  // reporting one.
  return ok && !m_failed;
}

// Returns nullptr after reporting, so the field's reader need not report the missing template
// again.
Object* FileBuilder::LoadTemplate(const std::string& resourcePath) {
  ContentLibrary::Acquired acquired = m_library.Acquire(resourcePath);
  if (!acquired.object) Error("template \"" + resourcePath + "\" " + acquired.problem);
  return acquired.object;
}

void FileBuilder::DeferReference(const std::string& text, std::function<void(Object*, Component*)> bind,
                                 const std::string& componentType) {
  if (m_mode == Mode::Asset) {
    Error("reference \"" + text + "\": data assets hold no objects to refer to (use \"@path\" for templates)");
    return;
  }
  // The path is copied now because jsonPath will have moved on by the time the reference is
  // resolved, and an error then must still name the place where it was written.
  m_deferred.push_back({text, std::move(bind), componentType, jsonPath});
}

// ---- nodes -----------------------------------------------------------------------------

Object* FileBuilder::BuildNode(const Json& node, Object* parent, Scene* scene, const std::string& defaultName,
                               int depth) {
  if (!node.is_object()) {
    Error("expected an object node, found " + detail::JsonTypeName(node));
    return nullptr;
  }
  // Tested before anything is created, so a node that is too deep leaves no object behind and its
  // children are not visited.
  if (depth > kMaxNodeDepth) {
    Error("objects nested more than " + std::to_string(kMaxNodeDepth) + " levels deep");
    return nullptr;
  }
  // An unknown key is reported but does not stop the node, so its remaining keys are still
  // checked.
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!NodeKeys().contains(it.key())) {
      PathScope scope(*this, text::JsonPointerToken(it.key()));
      Error("unknown key \"" + it.key() + "\"");
    }
  }
  const bool isPrefab = node.contains("prefab");
  if (!isPrefab && node.contains("overrides")) {
    PathScope scope(*this, "overrides");
    Error("\"overrides\" applies only to a node with a \"prefab\"");
  }

  Object* object = isPrefab ? InstantiatePrefab(node, parent, scene) : nullptr;
  const bool prefabFailed = isPrefab && !object;
  // A failed prefab leaves an empty stand-in so that the rest of the node is still checked.
  if (!object) object = m_library.world().CreateDormant(defaultName, parent, scene);

  for (auto it = node.begin(); it != node.end(); ++it) {
    PathScope scope(*this, text::JsonPointerToken(it.key()));
    // The result is ignored: false means either a key handled further down, such as "children", or
    // an unknown one that the loop above has reported.
    ApplyObjectKey(*object, it.key(), it.value());
  }
  // Overrides come after the node's own keys, and the node's components and children
  // after the overrides, so that an override path only ever names the prefab's objects.
  if (const auto ov = node.find("overrides"); isPrefab && !prefabFailed && ov != node.end()) {
    PathScope scope(*this, "overrides");
    ApplyOverrides(*object, *ov);
  }
  if (const auto comps = node.find("components"); comps != node.end()) {
    PathScope scope(*this, "components");
    AddComponents(*object, *comps);
  }
  if (const auto children = node.find("children"); children != node.end()) {
    PathScope scope(*this, "children");
    // The depth is passed unchanged; BuildChildren adds the one for the next level.
    BuildChildren(*object, *children, scene, depth);
  }
  return object;
}

Object* FileBuilder::InstantiatePrefab(const Json& node, Object* parent, Scene* scene) {
  PathScope scope(*this, "prefab");
  // Relies on the caller having found the key: operator[] on a const document cannot insert a
  // missing one.
  const Json& value = node["prefab"];
  if (!value.is_string()) {
    Error("expected a template path, found " + detail::JsonTypeName(value));
    return nullptr;
  }
  const std::string path = value.get<std::string>();
  ContentLibrary::Acquired acquired = m_library.Acquire(path);
  if (!acquired.object) {
    Error("prefab \"" + path + "\" " + acquired.problem);
    return nullptr;
  }
  return m_library.world().InstantiateDormant(*acquired.object, parent, scene);
}

// Values are read into a local first, so a failed read leaves the object as it was. True means
// that the key was recognised, even if its value was bad.
bool FileBuilder::ApplyObjectKey(Object& object, const std::string& key, const Json& value) {
  if (key == "name" || key == "tag") {
    std::string text;
    if (Serializer<std::string>::Read(value, text, *this)) (key == "name" ? object.name : object.tag) = text;
  } else if (key == "active") {
    bool active = true;
    if (Serializer<bool>::Read(value, active, *this)) object.SetActive(active);
  } else if (key == "layer") {
    if (value.is_string()) {
      const int layer = NameToLayer(value.get<std::string>());
      if (layer < 0) {
        Error("unknown layer \"" + value.get<std::string>() + "\"");
      } else {
        object.SetLayer(layer);
      }
    } else if (value.is_number_integer() || value.is_number_unsigned()) {
      // Read at full width so that the range test comes before the narrowing: 4294967297 cast
      // straight to a 32-bit int would pass as layer 1. An unsigned value too big for long long
      // turns negative and is refused as well.
      const long long layer = value.get<long long>();
      if (layer < 0 || layer > 31) {
        Error("a layer number must be 0-31, found " + value.dump());
      } else {
        object.SetLayer(static_cast<int>(layer));
      }
    } else {
      Error("expected a layer name or number, found " + detail::JsonTypeName(value));
    }
  } else if (key == "position") {
    Vec3 p{0.0F};
    if (Serializer<Vec3>::Read(value, p, *this)) object.transform().SetLocalPosition(p);
  } else if (key == "rotation") {
    Quat q{1.0F, 0.0F, 0.0F, 0.0F};
    if (Serializer<Quat>::Read(value, q, *this)) object.transform().SetLocalRotation(q);
  } else if (key == "scale") {
    // A single number scales all axes alike: 2 gives (2, 2, 2).
    if (value.is_number()) {
      object.transform().SetLocalScale(Vec3(value.get<float>()));
    } else {
      Vec3 s{1.0F};
      if (Serializer<Vec3>::Read(value, s, *this)) object.transform().SetLocalScale(s);
    }
  } else {
    return false;
  }
  return true;
}

// A bad entry is reported and skipped, so the entries after it are still added and checked.
void FileBuilder::AddComponents(Object& object, const Json& list) {
  if (!list.is_array()) {
    Error("expected a list of components, found " + detail::JsonTypeName(list));
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    PathScope item(*this, std::to_string(i));
    const Json& entry = list[i];
    if (!entry.is_object()) {
      Error("expected a component {\"type\": ...}, found " + detail::JsonTypeName(entry));
      continue;
    }
    const auto typeKey = entry.find("type");
    if (typeKey == entry.end() || !typeKey->is_string()) {
      Error("a component needs a \"type\" naming its class");
      continue;
    }
    const std::string typeName = typeKey->get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) {
      PathScope at(*this, "type");
      Error("unknown component \"" + typeName + "\"");
      continue;
    }
    // The component must be attached before its fields are read: "enabled" leads to SetEnabled,
    // which goes through the component's object.
    Component* component = object.AddComponent(type->create());
    ReadComponentFields(*component, *type, entry);
  }
}

// Copies the class's own fields into a separate object, so {"type": "Door", "enabled": false,
// "speed": 2} reaches readFields as {"speed": 2}. Nodes and overrides share this step, so
// "enabled" works in both.
void FileBuilder::ReadComponentFields(Component& component, const ComponentType& type, const Json& fields) {
  // "type" and "enabled" belong to the entry, not to the class's field table.
  Json own = Json::object();
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    if (it.key() == "type") continue;
    if (it.key() == "enabled") {
      PathScope scope(*this, "enabled");
      bool enabled = true;
      if (Serializer<bool>::Read(it.value(), enabled, *this)) component.SetEnabled(enabled);
      continue;
    }
    own[it.key()] = it.value();
  }
  // A false result counts as a failure even if the reader reported nothing through Error.
  if (!type.readFields(component, own, *this)) m_failed = true;
}

void FileBuilder::ApplyOverrides(Object& instance, const Json& overrides) {
  if (!overrides.is_object()) {
    Error("expected an object of {\"path/in/prefab\": {...}}, found " + detail::JsonTypeName(overrides));
    return;
  }
  // Two spellings of one path ("" and ".") would read the same fields twice; references
  // bound by the first reading would then point into replaced values.
  std::unordered_map<Object*, std::string> seen;
  for (auto it = overrides.begin(); it != overrides.end(); ++it) {
    PathScope scope(*this, text::JsonPointerToken(it.key()));
    Object* target = instance.Find(it.key());
    if (!target) {
      Error("no object \"" + it.key() + "\" in the prefab instance \"" + instance.name + "\"");
      continue;
    }
    // Keyed by the object found, not by the spelling. emplace keeps the first entry, so the
    // message can quote the earlier spelling.
    if (auto [where, inserted] = seen.emplace(target, it.key()); !inserted) {
      Error("\"" + it.key() + "\" names the same object as \"" + where->second + "\"");
      continue;
    }
    const Json& change = it.value();
    if (!change.is_object()) {
      Error("expected an object of changes, found " + detail::JsonTypeName(change));
      continue;
    }
    for (auto key = change.begin(); key != change.end(); ++key) {
      PathScope at(*this, text::JsonPointerToken(key.key()));
      if (key.key() == "components") {
        ApplyComponentOverrides(*target, key.value());
      } else if (!ApplyObjectKey(*target, key.key(), key.value())) {
        // Here false is an error: "children", "prefab" and "overrides" are valid in a node but not
        // inside an override.
        Error("unknown override key \"" + key.key() + "\"");
      }
    }
  }
}

// Takes an object keyed by class name, unlike the list in a node, and changes components that are
// already there without adding new ones.
void FileBuilder::ApplyComponentOverrides(Object& object, const Json& components) {
  if (!components.is_object()) {
    Error("expected an object of {\"ClassName\": {fields}}, found " + detail::JsonTypeName(components));
    return;
  }
  for (auto it = components.begin(); it != components.end(); ++it) {
    PathScope scope(*this, text::JsonPointerToken(it.key()));
    const ComponentType* type = ComponentRegistry::Instance().Find(it.key());
    if (!type) {
      Error("unknown component \"" + it.key() + "\"");
      continue;
    }
    Component* component = object.GetComponent(*type);
    if (!component) {
      Error("\"" + object.name + "\" has no " + it.key() + " to override");
      continue;
    }
    if (!it.value().is_object()) {
      Error("expected an object of fields, found " + detail::JsonTypeName(it.value()));
      continue;
    }
    // Rejected here because ReadComponentFields would skip "type" silently.
    if (it.value().contains("type")) {
      PathScope at(*this, "type");
      Error("a component override is named by its key; \"type\" is not a field");
      continue;
    }
    ReadComponentFields(*component, *type, it.value());
  }
}

void FileBuilder::BuildChildren(Object& object, const Json& children, Scene* scene, int depth) {
  if (!children.is_array()) {
    Error("expected a list of child nodes, found " + detail::JsonTypeName(children));
    return;
  }
  for (size_t i = 0; i < children.size(); ++i) {
    PathScope item(*this, std::to_string(i));
    BuildNode(children[i], &object, scene, "Object", depth + 1);
  }
}

// ---- references ------------------------------------------------------------------------

void FileBuilder::ResolveReferences() {
  // Error reads jsonPath, so each reference puts its own recorded path there while it is resolved,
  // and the builder's position is restored afterwards.
  const std::string saved = jsonPath;
  // Binding never adds references, but keep the list stable anyway.
  const std::vector<Deferred> deferred = std::move(m_deferred);
  m_deferred.clear();
  for (const Deferred& d : deferred) {
    jsonPath = d.jsonPath;
    Resolve(d);
  }
  jsonPath = saved;
}

// Template paths start at the template's root, so an empty path can name the root itself. A scene
// has many roots, so there the path must begin with a name.
Object* FileBuilder::ResolvePath(const std::string& path) const {
  if (m_mode == Mode::Template) return m_root ? m_root->Find(path) : nullptr;
  if (m_mode == Mode::Scene && m_scene && !path.empty()) return m_scene->Find(path);
  return nullptr;
}

// Drops the leading marker character and splits the rest at the first colon: "Door/Handle:Lever"
// gives the path "Door/Handle" and the component "Lever". Without a colon the whole rest is the
// path. The text must hold at least one character, or substr throws.
void FileBuilder::Resolve(const Deferred& d) {
  const std::string body = d.text.substr(1);
  const size_t colon = body.find(':');
  const std::string path = body.substr(0, colon);
  const std::string named = colon == std::string::npos ? std::string() : body.substr(colon + 1);

  Object* object = ResolvePath(path);
  if (!object) {
    if (m_mode == Mode::Scene && path.empty()) {
      Error("reference \"" + d.text + "\": a scene reference starts with the name of a root object");
    } else {
      Error("dangling reference \"" + d.text + "\": no object at \"" + path + "\"");
    }
    return;
  }
  const ComponentRegistry& registry = ComponentRegistry::Instance();
  // An empty componentType marks a field that holds an object, so bind gets no component and
  // naming one is an error.
  if (d.componentType.empty()) {
    if (!named.empty()) {
      Error("reference \"" + d.text + "\" names a component, but the field holds an object");
      return;
    }
    d.bind(object, nullptr);
    return;
  }
  // Null when the field's type is not registered under that name; the instance test is then
  // skipped, and without a named component bind receives a null one.
  const ComponentType* fieldType = registry.Find(d.componentType);
  Component* component = nullptr;
  if (!named.empty()) {
    const ComponentType* namedType = registry.Find(named);
    if (!namedType) {
      Error("reference \"" + d.text + "\": unknown component \"" + named + "\"");
      return;
    }
    component = object->GetComponent(*namedType);
    if (!component) {
      Error("dangling reference \"" + d.text + "\": \"" + path + "\" has no " + named);
      return;
    }
    // isInstance is a dynamic_cast test, so a component of a derived class fits a field of its
    // base class.
    if (fieldType && !fieldType->isInstance(*component)) {
      Error("reference \"" + d.text + "\": a " + named + " is not a " + d.componentType);
      return;
    }
  } else if (fieldType) {
    // With no component named, the field's own type chooses which one to take from the object.
    component = object->GetComponent(*fieldType);
    if (!component) {
      Error("dangling reference \"" + d.text + "\": \"" + path + "\" has no " + d.componentType);
      return;
    }
  }
  d.bind(object, component);
}

}  // namespace engine
