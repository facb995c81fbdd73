#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

/// A scene object: a node of the hierarchy with a transform and components.
/// Objects are created and destroyed through the World; a parent owns its children and a
/// scene owns its root objects.
class Object {
 public:
  Object(World& world, std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();

  std::string name;
  std::string tag = "Untagged";

  [[nodiscard]] int layer() const { return m_layer; }
  void SetLayer(int layer) { m_layer = layer; }

  [[nodiscard]] World& world() const { return *m_world; }
  [[nodiscard]] Scene* scene() const { return m_scene; }
  [[nodiscard]] Transform& transform() { return m_transform; }
  [[nodiscard]] const Transform& transform() const { return m_transform; }
  [[nodiscard]] const LifeToken& Life() const { return m_life; }

  [[nodiscard]] bool activeSelf() const { return m_activeSelf; }
  [[nodiscard]] bool activeInHierarchy() const;
  void SetActive(bool active);
  /// True once Destroy has been called on it or an ancestor (it is removed at the end of the frame).
  [[nodiscard]] bool isDestroyed() const { return m_destroyQueued; }
  /// False for templates: loaded prototypes that only serve to be instantiated.
  [[nodiscard]] bool isLive() const { return m_live; }

  // Hierarchy.
  [[nodiscard]] Object* parent() const { return m_parent; }
  [[nodiscard]] size_t childCount() const { return m_children.size(); }
  [[nodiscard]] Object* GetChild(size_t i) const { return m_children[i].get(); }
  [[nodiscard]] size_t siblingIndex() const;
  void SetSiblingIndex(size_t index);
  /// Moves this object under `parent` (nullptr: to the root of its scene). With
  /// worldPositionStays the world pose is kept, else the local pose.
  void SetParent(Object* parent, bool worldPositionStays = true);
  [[nodiscard]] bool IsChildOf(const Object& ancestor) const;
  /// Finds a descendant by relative path "a/b/c" (names; the first match at each level).
  [[nodiscard]] Object* Find(std::string_view path) const;
  /// "root/child/grandchild" from the scene root.
  [[nodiscard]] std::string Path() const;
  [[nodiscard]] Object* Root();

  // Components.
  template <typename T>
  T* AddComponent() {
    return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T())));
  }
  Component* AddComponent(std::unique_ptr<Component> component);
  /// Adds a registered component by class name; nullptr when the name is unknown.
  Component* AddComponent(const std::string& typeName);
  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }
  [[nodiscard]] Component* GetComponent(const ComponentType& type) const;

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : m_components) {
      if (c->m_destroyed) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : m_components) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed) out.push_back(t);
    }
    return out;
  }
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const Object* o = this; o; o = o->m_parent) {
      if (!includeInactive && !o->activeInHierarchy()) continue;
      if (T* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Visit(includeInactive, [&](const Object& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    Visit(includeInactive, [&](const Object& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }

  /// Depth-first, this object first. The visitor returns false to stop.
  template <typename F>
  bool Visit(bool includeInactive, F&& visitor) const {
    if (!includeInactive && !activeInHierarchy()) return true;
    if (!visitor(*this)) return false;
    for (const auto& child : m_children) {
      if (!child->Visit(includeInactive, visitor)) return false;
    }
    return true;
  }

 private:
  friend class World;
  friend class Scene;

  void PropagateActivation(bool becameActive);
  void DetachFromParent(std::unique_ptr<Object>& out);

  World* m_world;
  Scene* m_scene = nullptr;
  Object* m_parent = nullptr;
  Transform m_transform;
  LifeToken m_life;
  int m_layer = 0;
  bool m_activeSelf = true;
  bool m_live = true;
  bool m_destroyQueued = false;
  std::vector<std::unique_ptr<Component>> m_components;
  std::vector<std::unique_ptr<Object>> m_children;
};

template <typename T>
T* Component::GetComponent() const {
  return m_object->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return m_object->GetComponentInParent<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return m_object->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return m_object->GetComponentsInChildren<T>(includeInactive);
}

// References in content: "#path" (object) and "#path:Type" (component).
template <typename T>
struct Serializer<Ref<T>> {
  static bool Read(const Json& j, Ref<T>& out, ReadContext& ctx) {
    if (j.is_null()) {
      out.Reset();
      return true;
    }
    if (!j.is_string()) {
      ctx.Error("expected a reference \"#path\", found " + detail::JsonTypeName(j));
      return false;
    }
    const std::string text = j.get<std::string>();
    if constexpr (std::is_same_v<T, Object>) {
      if (!text.empty() && text[0] == '@') {
        out.Reset(ctx.LoadTemplate(text.substr(1)));
        return out.get() != nullptr;
      }
    }
    if (text.empty() || text[0] != '#') {
      ctx.Error("expected a reference \"#path\", found \"" + text + "\"");
      return false;
    }
    Ref<T>* target = &out;
    std::string typeName;
    if constexpr (!std::is_same_v<T, Object>) typeName = T::StaticType().name;
    ctx.DeferReference(
        text,
        [target](Object* o, Component* c) {
          if constexpr (std::is_same_v<T, Object>) {
            (void)c;
            target->Reset(o);
          } else {
            T* t = c ? dynamic_cast<T*>(c) : (o ? o->GetComponent<T>() : nullptr);
            target->Reset(t);
          }
        },
        typeName);
    return true;
  }
  static Json Write(const Ref<T>& r) {
    T* t = r.get();
    if (!t) return nullptr;
    if constexpr (std::is_same_v<T, Object>) {
      return "#" + t->Path();
    } else {
      return "#" + t->object().Path() + ":" + t->Type().name;
    }
  }
  static void Remap(Ref<T>& r, const CopyContext& ctx) {
    T* t = r.get();
    if (!t) return;
    if constexpr (std::is_same_v<T, Object>) {
      r.Reset(ctx.Map(t));
    } else {
      r.Reset(static_cast<T*>(ctx.Map(static_cast<Component*>(t))));
    }
  }
};

}  // namespace engine
