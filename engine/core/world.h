#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/input.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace engine {

class Container;
class World;

/// A per-world service driven by the frame loop (physics, renderer, audio, …).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  /// After input is applied, before any Update.
  virtual void BeginFrame(World& /*world*/) {}
  /// The physics step of the frame, after LateUpdate.
  virtual void PhysicsStep(World& /*world*/, float /*deltaTime*/) {}
  /// Draw the frame (only the renderer does anything here).
  virtual void Render(World& /*world*/) {}
  /// After end-of-frame routines and the destroy queue.
  virtual void EndFrame(World& /*world*/) {}
};

/// Builds a scene's objects (the content loader installs one). Returns false on failure,
/// having logged why.
using SceneBuilder = std::function<bool(World& world, Scene& scene)>;

using TimerId = uint64_t;

/// The game world: scenes and their objects, the frame loop, time, routines, delayed calls.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ---- frame loop --------------------------------------------------------------------
  void Frame(float deltaTime);
  /// Advances by whole fixed frames (1/60 s each by default) until `seconds` have passed.
  void Tick(double seconds, float step = 1.0F / 60.0F);
  void TickFrames(int frames, float step = 1.0F / 60.0F);

  [[nodiscard]] const Time& time() const { return m_time; }
  Time& time() { return m_time; }
  void SetTimeScale(float scale) { m_time.timeScale = scale; }
  [[nodiscard]] Input& input() { return m_input; }
  [[nodiscard]] Screen& screen() { return m_screen; }
  /// The world's generator, seeded by the application (--seed).
  [[nodiscard]] Random& random() { return m_random; }

  /// Queue work for the main thread from any thread; runs at the start of the next frame.
  void Post(std::function<void()> fn);

  /// Application pause (focus loss on desktop): OnApplicationPause on every live component.
  void SetApplicationPaused(bool paused);
  [[nodiscard]] bool applicationPaused() const { return m_paused; }
  Event<bool> onApplicationPause;

  // ---- objects -------------------------------------------------------------------------
  /// A new live object at the root of the active scene, or under `parent`.
  Object* CreateObject(const std::string& name, Object* parent = nullptr);
  /// Deep-copies `original` (live or template) with its components and field values;
  /// references inside the copied tree point into the copy. The copy is injected, awoken
  /// and enabled before this returns.
  Object* Instantiate(const Object& original, Object* parent = nullptr, bool worldPositionStays = false);
  Object* Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent = nullptr);
  /// The same copy, left dormant (no injection or lifecycle calls until BringToLife), under
  /// `parent` with its local pose, or as a root of `scene` (default: the active scene).
  /// Content loaders build prefab instances this way.
  Object* InstantiateDormant(const Object& original, Object* parent, Scene* scene = nullptr);
  /// Takes effect at the end of the frame (OnDisable, OnDestroy, then removal).
  void Destroy(Object* object);
  void Destroy(Component* component);
  void Destroy(Object* object, double delaySeconds);
  /// Keeps a root object alive across single-mode scene loads.
  void DontDestroyOnLoad(Object* object);

  // Creation of dormant trees (templates and content being built): no lifecycle calls until
  // BringToLife. Content loaders use these.
  Object* CreateDormant(const std::string& name, Object* parent, Scene* scene);
  /// Injects, awakes and enables every component under `root` (active ones only awake now;
  /// inactive ones when first activated).
  void BringToLife(Object& root);
  /// Holds loaded templates: never updated, never rendered.
  [[nodiscard]] Scene& templates() { return *m_templates; }

  // ---- finding --------------------------------------------------------------------------
  [[nodiscard]] std::vector<Object*> FindObjectsWithTag(const std::string& tag) const;
  [[nodiscard]] Object* FindWithTag(const std::string& tag) const;
  /// "Scene objects": by path from a root, searching every loaded scene.
  [[nodiscard]] Object* Find(const std::string& path) const;
  template <typename T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    ForEachLoadedObject(includeInactive, [&](Object& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    ForEachLoadedObject(includeInactive, [&](Object& o) {
      for (T* t : o.GetComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  /// Visits every object of every loaded scene (and kept objects); return false to stop.
  void ForEachLoadedObject(bool includeInactive, const std::function<bool(Object&)>& visitor) const;

  // ---- scenes ---------------------------------------------------------------------------
  void SetSceneBuilder(SceneBuilder builder) { m_sceneBuilder = std::move(builder); }
  /// Starts loading a scene; it is built at the start of the next frame and announced
  /// through sceneLoaded. Single mode unloads every other scene first.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Loads at once (tests, tools). Returns the scene or nullptr.
  Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  /// Unloads on a later frame; the operation is done then and sceneUnloaded is raised.
  std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  /// An empty scene created in code.
  Scene* CreateScene(const std::string& name);
  [[nodiscard]] Scene* GetScene(const std::string& name) const;
  [[nodiscard]] Scene* activeScene() const { return m_activeScene; }
  bool SetActiveScene(Scene* scene);
  [[nodiscard]] std::vector<Scene*> loadedScenes() const;
  Event<Scene&, LoadSceneMode> sceneLoaded;
  Event<const std::string&> sceneUnloaded;
  Event<Scene*, Scene*> activeSceneChanged;

  // ---- routines and delayed calls ---------------------------------------------------------
  /// Calls `fn` after `delay` seconds and then every `period` seconds (0: once). The timer
  /// stops when `owner` (if given) expires. Scaled or unscaled time.
  TimerId AddTimer(double delay, double period, bool unscaled, std::function<void()> fn,
                   std::weak_ptr<char> owner = {});
  void CancelTimer(TimerId id);

  // ---- services ---------------------------------------------------------------------------
  /// The injection container used when objects come to life (may be null).
  void SetContainer(Container* container) { m_container = container; }
  [[nodiscard]] Container* container() const { return m_container; }

  template <typename T>
  T* AddSystem(std::unique_ptr<T> system) {
    T* raw = system.get();
    m_systemIndex[std::type_index(typeid(T))] = raw;
    m_systems.push_back(std::move(system));
    return raw;
  }
  template <typename T>
  T* GetSystem() const {
    auto it = m_systemIndex.find(std::type_index(typeid(T)));
    return it == m_systemIndex.end() ? nullptr : static_cast<T*>(it->second);
  }

  /// Number of components that receive Update (for tools and benchmarks).
  [[nodiscard]] size_t updateCount() const { return m_updateList.size(); }

 private:
  friend class Object;
  friend class Component;
  friend struct RoutineRoot;
  friend void detail::WaitNextFrame(RoutineRoot*, std::coroutine_handle<>);
  friend void detail::WaitSecondsScaled(RoutineRoot*, std::coroutine_handle<>, double);
  friend void detail::WaitSecondsRealtime(RoutineRoot*, std::coroutine_handle<>, double);
  friend void detail::WaitPredicate(RoutineRoot*, std::coroutine_handle<>, std::function<bool()>);
  friend void detail::WaitEndOfFrame(RoutineRoot*, std::coroutine_handle<>);

  struct Waiting {
    std::weak_ptr<RoutineRoot> root;
    std::coroutine_handle<> handle;
    uint64_t serial = 0;
    uint64_t frame = 0;  // frame in which the wait began
    double wakeAt = 0;
    std::function<bool()> predicate;
  };
  struct Timer {
    TimerId id;
    double due;
    double period;
    bool unscaled;
    std::function<void()> fn;
    std::weak_ptr<char> owner;
    bool hasOwner;
  };
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
  };
  struct PendingUnload {
    std::string name;
    std::shared_ptr<AsyncOperation> op;
    uint64_t frame;
  };

  // Lifecycle plumbing used by Object and Component.
  void OnComponentAdded(Component& c);
  void Awaken(Component& c);
  void EnableComponent(Component& c);
  void DisableComponent(Component& c);
  void BringToLifeNow(Object& root);
  void AwakenAdded(Component& c);
  void ActivateTree(Object& o);
  void DeactivateTree(Object& o);
  void QueueDestroy(Object& o);
  void FinalizeDestroy(Object& o);
  void FinalizeDestroy(Component& c);
  void RunDestroyQueue();
  void ResumeRoutines();
  void RunTimers();
  void RunEndOfFrame();
  void RunPosted();
  void ProcessSceneOps();
  Scene* BuildScene(const std::string& name, LoadSceneMode mode);
  void UnloadNow(Scene& scene);
  bool Resume(const Waiting& w);
  Scene* EnsureActiveScene();

  Time m_time;
  Input m_input;
  Screen m_screen;
  Random m_random;
  std::chrono::steady_clock::time_point m_startTime;
  bool m_paused = false;
  bool m_inFrame = false;
  int m_bringingToLife = 0;  // > 0: destroy requests wait for the end of the next frame

  std::vector<std::unique_ptr<Scene>> m_scenes;
  std::unique_ptr<Scene> m_templates;
  std::unique_ptr<Scene> m_keptScene;  // objects kept across loads
  Scene* m_activeScene = nullptr;
  int m_nextSceneHandle = 1;
  SceneBuilder m_sceneBuilder;
  std::vector<PendingLoad> m_pendingLoads;
  std::vector<PendingUnload> m_pendingUnloads;

  // Components receiving Update/LateUpdate, in creation order. Destroyed entries are
  // nulled and compacted after the dispatch.
  std::vector<Component*> m_updateList;
  std::vector<Component*> m_lateUpdateList;
  std::vector<Component*> m_startQueue;
  bool m_listsDirty = false;

  std::vector<Object*> m_destroyQueue;
  std::vector<Component*> m_componentDestroyQueue;

  std::vector<Waiting> m_nextFrame;
  std::vector<Waiting> m_timed;
  std::vector<Waiting> m_predicates;
  std::vector<Waiting> m_endOfFrame;
  std::vector<Timer> m_timers;
  TimerId m_nextTimerId = 0;

  std::mutex m_postMutex;
  std::vector<std::function<void()>> m_posted;

  Container* m_container = nullptr;
  std::vector<std::unique_ptr<WorldSystem>> m_systems;
  std::unordered_map<std::type_index, WorldSystem*> m_systemIndex;
};

}  // namespace engine
