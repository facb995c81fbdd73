#pragma once
// The dependency-injection container: services bound once, resolved by type.
//
//   container.BindSingle<IStorage, PrefsStorage>();            // created on first use, owned
//   container.BindSingle<User>(user);                          // an existing object, not owned
//   container.BindFactory<SaveUserCommand>([&c] { return std::make_unique<SaveUserCommand>(c.Resolve<User>()); });
//   container.BindComponent<AdManager>(*this);                 // a live component, while it lives
//   ...
//   void Inject(Container& c) override {
//     m_user = c.Require<User>(*this);          // cannot work without: missing disables the component
//     m_prefs = c.Optional<PlayerPrefs>();      // can do without: null when unbound
//     m_ads = c.Lookup<OmbrixAdsManager>();     // may come and go: looked up each time it is read
//   }
//
// A sub-container (a scene's context) answers from its own bindings first, then asks its
// parent. The world calls Component::Inject with the container set by World::SetContainer
// before Awake, for objects created, instantiated or loaded with a scene. Main thread only.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Installer;
template <typename T>
class ServiceRef;

class Container {
 public:
  explicit Container(Container* parent = nullptr) : m_parent(parent) {}
  Container(const Container&) = delete;
  Container& operator=(const Container&) = delete;
  /// Services the container created are destroyed in the reverse order of their creation.
  ~Container();

  [[nodiscard]] Container* parent() const { return m_parent; }

  /// An existing object; the caller keeps ownership and keeps it alive.
  template <typename T>
  void BindSingle(T& instance) {
    Binding& b = Bind(Key<T>());
    b.instance = std::shared_ptr<void>(static_cast<void*>(&instance), [](void*) {});
  }
  /// A shared object; the container shares ownership.
  template <typename T>
  void BindSingle(std::shared_ptr<T> instance) {
    Binding& b = Bind(Key<T>());
    b.instance = std::static_pointer_cast<void>(std::move(instance));
  }
  /// A component as the service T (one of its classes) for as long as it lives: once it is
  /// destroyed, or when its own injection failed, T resolves as if this binding were not
  /// there. The latest component bound wins without a warning, as the class-wide instances
  /// do; the components that others reach bind themselves when they become the instance.
  template <typename T, typename C>
  void BindComponent(C& component) {
    static_assert(std::is_base_of_v<T, C> || std::is_same_v<T, C>);
    Binding& b = Bind(Key<T>(), /*quiet=*/true);
    b.instance = std::shared_ptr<void>(static_cast<void*>(static_cast<T*>(&component)), [](void*) {});
    b.alive = [&component, life = component.Life().Watch()] { return !life.expired() && !component.injectionFailed(); };
  }
  /// Resolving Interface creates one Impl on first use, owned by this container. Impl is
  /// built from the container when it has a constructor taking Container&, else by default.
  template <typename Interface, typename Impl = Interface>
  void BindSingle() {
    static_assert(std::is_base_of_v<Interface, Impl> || std::is_same_v<Interface, Impl>);
    Binding& b = Bind(Key<Interface>());
    b.create = [](Container& c) {
      std::shared_ptr<Interface> made = MakeService<Impl>(c);
      return std::static_pointer_cast<void>(std::move(made));
    };
  }

  /// Create<T>() calls `factory` for a new T each time; the caller owns the result.
  template <typename T>
  void BindFactory(std::function<std::unique_ptr<T>()> factory) {
    Binding& b = Bind(Key<T>());
    b.factory = [f = std::move(factory)](Container&) -> void* { return f().release(); };
  }
  /// Create<T>() builds a T from the container (constructor taking Container&) or by default.
  template <typename T>
  void BindFactory() {
    Binding& b = Bind(Key<T>());
    b.factory = [](Container& c) -> void* { return MakeService<T>(c).release(); };
  }

  // ---- in Component::Inject --------------------------------------------------------------
  /// A collaborator `component` cannot work without. When T is not bound this is the one
  /// error of the set-up: it names the component and the service, the component is disabled
  /// for good (it never wakes, is never enabled, never updates; the rest of the scene runs
  /// on) and null is returned, so no later code of the component has to check again.
  template <typename T>
  T* Require(Component& component) {
    if (T* found = TryResolve<T>()) return found;
    ReportMissing(component, Key<T>(), HasBinding<T>() ? "it is bound as a factory" : "it is not bound");
    return nullptr;
  }
  /// A collaborator the component can do without: null when T is not bound.
  template <typename T>
  T* Optional() {
    return TryResolve<T>();
  }
  /// A collaborator that may come and go or arrive after the component (a scene's window
  /// manager, the run's ads and analytics components): the reference looks T up each time
  /// it is read and reads null while nothing is bound (or once this container is gone).
  template <typename T>
  ServiceRef<T> Lookup();

  /// The single instance bound to T (here or in a parent). Unbound: logs an error naming
  /// the type and throws std::runtime_error.
  template <typename T>
  T& Resolve() {
    if (T* found = TryResolve<T>()) return *found;
    Fail(Key<T>(), "resolve", HasBinding<T>() ? "it is bound as a factory (use Create)" : "it is not bound");
  }
  template <typename T>
  T* TryResolve() {
    return static_cast<T*>(ResolveRaw(Key<T>()));
  }
  /// A new T from the factory bound to T (here or in a parent). Unbound: error and throw.
  template <typename T>
  std::unique_ptr<T> Create() {
    Container* owner = FindFactory(Key<T>());
    if (!owner) Fail(Key<T>(), "create", "it has no factory");
    // The factory runs against the asking container, so what it resolves comes from the
    // nearest scope.
    return std::unique_ptr<T>(static_cast<T*>(owner->m_bindings.at(Key<T>()).factory(*this)));
  }
  /// The factory as a callable that components keep (it must not outlive the container).
  template <typename T>
  std::function<std::unique_ptr<T>()> GetFactory() {
    if (!FindFactory(Key<T>())) Fail(Key<T>(), "get the factory of", "it has no factory");
    return [this] { return Create<T>(); };
  }

  /// True when T is bound here or in a parent (single or factory; a component binding only
  /// while its component lives).
  template <typename T>
  [[nodiscard]] bool HasBinding() const {
    for (const Container* c = this; c; c = c->m_parent) {
      auto it = c->m_bindings.find(Key<T>());
      if (it != c->m_bindings.end() && it->second.Alive()) return true;
    }
    return false;
  }

  /// Removes this container's binding of T (a parent's binding shows through again).
  template <typename T>
  void Unbind() {
    m_bindings.erase(Key<T>());
  }

  void Install(Installer& installer);

  /// Watched by the references that outlive the container (ServiceRef).
  [[nodiscard]] std::weak_ptr<char> Life() const { return m_life; }

 private:
  struct Binding {
    std::shared_ptr<void> instance;
    std::function<std::shared_ptr<void>(Container&)> create;
    std::function<void*(Container&)> factory;  // a new object the caller takes ownership of
    std::function<bool()> alive;               // component bindings: does the component live?
    bool creating = false;
    [[nodiscard]] bool Alive() const { return !alive || alive(); }
  };

  template <typename T>
  static std::type_index Key() {
    return std::type_index(typeid(T));
  }
  template <typename T>
  static std::unique_ptr<T> MakeService(Container& c) {
    if constexpr (std::is_constructible_v<T, Container&>) {
      return std::make_unique<T>(c);
    } else {
      return std::make_unique<T>();
    }
  }

  Binding& Bind(std::type_index type, bool quiet = false);
  void* ResolveRaw(std::type_index type);
  Container* FindFactory(std::type_index type);
  [[noreturn]] static void Fail(std::type_index type, const char* action, const char* reason);
  static void ReportMissing(Component& component, std::type_index type, const char* reason);

  Container* m_parent;
  std::shared_ptr<char> m_life = std::make_shared<char>(0);
  std::unordered_map<std::type_index, Binding> m_bindings;
  std::vector<std::shared_ptr<void>> m_created;  // in creation order
};

/// A service looked up in its container each time it is read (Container::Lookup); reads
/// null while nothing is bound, and once the container is gone. Components keep it for
/// collaborators whose lifetime is not the container's, instead of a pointer that could
/// dangle or a class-wide instance.
template <typename T>
class ServiceRef {
 public:
  ServiceRef() = default;
  [[nodiscard]] T* get() const { return m_life.expired() ? nullptr : m_container->TryResolve<T>(); }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  friend class Container;
  explicit ServiceRef(Container& container) : m_container(&container), m_life(container.Life()) {}

  Container* m_container = nullptr;
  std::weak_ptr<char> m_life;
};

template <typename T>
ServiceRef<T> Container::Lookup() {
  return ServiceRef<T>(*this);
}

}  // namespace engine
