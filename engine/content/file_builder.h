#pragma once
// Builds the objects of one content file (a template, a scene or a data asset) and binds
// the references written in it. Internal to the content library: one builder per file,
// so that a nested prefab loaded half-way through a file has its own references.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/serialize.h"

namespace engine {

class Component;
class ContentLibrary;
class Object;
class Scene;
struct ComponentType;

class FileBuilder : public ReadContext {
 public:
  FileBuilder(ContentLibrary& library, std::string file);

  /// Builds a template file's root node as a dormant tree under world.templates().
  /// Nullptr on any error (the partial tree is destroyed).
  Object* BuildTemplate(const Json& doc, const std::string& defaultName);
  /// Builds a scene document ({"objects": [...]}) into `scene` as dormant roots.
  bool BuildScene(const Json& doc, Scene& scene);
  /// Reads a data asset through `read`; in-file references are errors there.
  bool ReadAsset(const Json& doc, const std::function<bool(const Json&, ReadContext&)>& read);

  void DeferReference(const std::string& text, std::function<void(Object*, Component*)> bind,
                      const std::string& componentType) override;
  Object* LoadTemplate(const std::string& resourcePath) override;
  void Error(const std::string& message) override;

 private:
  enum class Mode { Template, Scene, Asset };

  struct Deferred {
    std::string text;
    std::function<void(Object*, Component*)> bind;
    std::string componentType;
    std::string jsonPath;
  };

  Object* BuildNode(const Json& node, Object* parent, Scene* scene, const std::string& defaultName, int depth);
  Object* InstantiatePrefab(const Json& node, Object* parent, Scene* scene);
  /// Applies one of the keys shared by nodes and overrides (name, tag, layer, active,
  /// position, rotation, scale). False when `key` is not one of them.
  bool ApplyObjectKey(Object& object, const std::string& key, const Json& value);
  void AddComponents(Object& object, const Json& list);
  void ReadComponentFields(Component& component, const ComponentType& type, const Json& fields);
  void ApplyOverrides(Object& instance, const Json& overrides);
  void ApplyComponentOverrides(Object& object, const Json& components);
  void BuildChildren(Object& object, const Json& children, Scene* scene, int depth);
  void ResolveReferences();
  void Resolve(const Deferred& d);
  [[nodiscard]] Object* ResolvePath(const std::string& path) const;

  ContentLibrary& m_library;
  std::string m_file;
  Mode m_mode = Mode::Template;
  Object* m_root = nullptr;
  Scene* m_scene = nullptr;
  std::vector<Deferred> m_deferred;
  bool m_failed = false;
};

}  // namespace engine
