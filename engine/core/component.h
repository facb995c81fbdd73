#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/core/serialize.h"

namespace engine {

class Object;
class Transform;
class World;
class Component;
class Container;

/// What the engine knows of a component class: its name, how to create one, its
/// serialised fields and which per-frame hooks it overrides.
struct ComponentType {
  std::string name;
  std::function<std::unique_ptr<Component>()> create;
  std::function<bool(Component&, const Json&, ReadContext&)> readFields;
  std::function<Json(const Component&)> writeFields;
  std::function<void(const Component&, Component&)> copyFields;
  std::function<void(Component&, const CopyContext&)> remapFields;
  std::function<bool(const Component&)> isInstance;  // dynamic_cast test
  std::vector<std::string> fieldNames;
  bool hasUpdate = false;
  bool hasLateUpdate = false;
};

/// Registered component classes, by name (for content and tools).
class ComponentRegistry {
 public:
  static ComponentRegistry& Instance();
  void Add(const ComponentType& type);
  [[nodiscard]] const ComponentType* Find(const std::string& name) const;
  [[nodiscard]] std::vector<std::string> Names() const;

 private:
  std::vector<const ComponentType*> m_types;
};

/// A behaviour attached to an object. The world calls the hooks in the frame order
/// documented above World::Frame.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component();

  [[nodiscard]] virtual const ComponentType& Type() const = 0;

  [[nodiscard]] Object& object() const { return *m_object; }
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] World& world() const;
  [[nodiscard]] const LifeToken& Life() const { return m_life; }

  /// False for a component switched off, and for good once its injection failed.
  [[nodiscard]] bool enabled() const { return m_enabled && !m_injectionFailed; }
  void SetEnabled(bool value);
  /// Set when a service the component requires was missing at injection
  /// (Container::Require): the component never wakes, is never enabled and never updates.
  [[nodiscard]] bool injectionFailed() const { return m_injectionFailed; }
  [[nodiscard]] bool isActiveAndEnabled() const;
  [[nodiscard]] bool isDestroyed() const { return m_destroyQueued; }

  // Lifecycle hooks.
  /// Injection: the container calls this before Awake with the services it holds. Required
  /// collaborators come from Container::Require, optional ones from Container::Optional, and
  /// those that may come and go (or arrive later) from Container::Lookup.
  virtual void Inject(Container& /*container*/) {}
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  /// Trigger volumes (physics): raised on the component's object.
  virtual void OnTriggerEnter(Component& /*other collider*/) {}
  virtual void OnTriggerExit(Component& /*other collider*/) {}

  // Routines (see routine.h).
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();
  [[nodiscard]] size_t RoutineCount() const;

  // Delayed calls: not stopped by StopAllRoutines; they die with the component.
  void Invoke(std::function<void()> fn, double seconds);
  void InvokeRepeating(std::function<void()> fn, double delay, double period);
  void CancelInvoke();

  // Shortcuts to the object's components.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

 private:
  friend class Object;
  friend class World;
  friend class Container;
  friend struct RoutineRoot;

  Object* m_object = nullptr;
  LifeToken m_life;
  LifeToken m_invokeLife;  // reset by CancelInvoke
  bool m_enabled = true;
  bool m_awoken = false;
  bool m_started = false;
  bool m_enabledCalled = false;  // OnEnable ran without a matching OnDisable
  bool m_destroyQueued = false;
  bool m_destroyed = false;
  bool m_injected = false;
  bool m_injectionFailed = false;
  std::vector<std::shared_ptr<RoutineRoot>> m_routines;
};

template <typename T>
const ComponentType& MakeComponentType(const char* name) {
  static ComponentType type = [name] {
    ComponentType t;
    t.name = name;
    t.create = [] { return std::unique_ptr<Component>(new T()); };
    t.readFields = [](Component& c, const Json& j, ReadContext& ctx) { return ReadFields(j, static_cast<T&>(c), ctx); };
    t.writeFields = [](const Component& c) { return WriteFields(static_cast<const T&>(c)); };
    t.copyFields = [](const Component& src, Component& dst) {
      for (const auto& f : FieldsOf<T>().fields()) f.copy(static_cast<const T&>(src), static_cast<T&>(dst));
    };
    t.remapFields = [](Component& c, const CopyContext& ctx) {
      for (const auto& f : FieldsOf<T>().fields()) f.remap(static_cast<T&>(c), ctx);
    };
    t.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    for (const auto& f : FieldsOf<T>().fields()) t.fieldNames.push_back(f.name);
    // A class that does not override a hook inherits Component's; skipping those keeps
    // the per-frame dispatch to the components that need it.
    t.hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    t.hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return t;
  }();
  return type;
}

namespace detail {
struct ComponentRegistrar {
  explicit ComponentRegistrar(const ComponentType& type) { ComponentRegistry::Instance().Add(type); }
};
}  // namespace detail

/// In the class body of every component.
#define DEFUSE_COMPONENT(T)                              \
 public:                                                 \
  static const ::engine::ComponentType& StaticType();    \
  const ::engine::ComponentType& Type() const override { \
    return StaticType();                                 \
  }                                                      \
                                                         \
 private:

/// In the component's .cpp: defines its type and registers it by name. Libraries holding
/// components are linked whole (defuse_link_whole) so that every registration runs.
#define DEFUSE_COMPONENT_TYPE(T) DEFUSE_COMPONENT_TYPE_NAMED(T, #T)
#define DEFUSE_COMPONENT_TYPE_NAMED(T, NAME)                                                         \
  const ::engine::ComponentType& T::StaticType() {                                                   \
    return ::engine::MakeComponentType<T>(NAME);                                                     \
  }                                                                                                  \
  namespace {                                                                                        \
  const ::engine::detail::ComponentRegistrar DEFUSE_CONCAT(g_registrar_, __COUNTER__){T::StaticType()}; \
  }
#define DEFUSE_CONCAT_INNER(a, b) a##b
#define DEFUSE_CONCAT(a, b) DEFUSE_CONCAT_INNER(a, b)

}  // namespace engine
