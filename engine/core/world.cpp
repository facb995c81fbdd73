/*
 * Runs the object world: it owns the scenes, steps the frame and drives components from Awake to
 * OnDestroy. Objects are built dormant (m_live false) and then brought to life, which injects,
 * wakes and enables their components; Frame later starts and updates them. Destroyed objects go
 * through queues that drain at the end of a frame, or at once outside one. Hooks may call back
 * into the World, so queues are moved out before they are walked, and list entries are blanked
 * first and compacted later.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"

namespace engine {

// The template and kept scenes live outside m_scenes, so scene unloads and GetScene pass them by.
World::World()
    : m_startTime(std::chrono::steady_clock::now()),
      m_templates(std::make_unique<Scene>(*this, "__templates", 0)),
      m_keptScene(std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1)) {
  m_keptScene->m_loaded = true;
}

World::~World() {
  // Tear down with the lifecycle hooks, scenes in order, then templates.
  for (auto& s : m_scenes) UnloadNow(*s);
  m_scenes.clear();
  UnloadNow(*m_keptScene);
  // Templates never woke, so they are dropped without hooks.
  m_templates->m_roots.clear();
  // Systems go last and still exist while the OnDestroy handlers above run.
  m_systems.clear();
}

// The frame, in order:
//   1. input: queued pointer events take effect (Input::BeginFrame); systems' BeginFrame
//   2. work posted from other threads; pending scene loads and unloads
//   3. Start of components enabled since the last frame, then Update (creation order)
//   4. delayed calls and timers, then routines waiting on NextFrame, WaitSeconds,
//      WaitRealtime and WaitUntil (each resumes at most once per frame)
//   5. LateUpdate (creation order)
//   6. physics step: transforms pushed to colliders, simulation, trigger enter/exit
//   7. render
//   8. routines waiting on EndOfFrame
//   9. destroy queue: OnDisable, OnDestroy, removal; systems' EndFrame
void World::Frame(float deltaTime) {
  m_inFrame = true;
  m_time.unscaledDeltaTime = deltaTime;
  // With a timeScale of 0.5, a step of 0.02 gives a deltaTime of 0.01, while the unscaled clocks
  // advance by 0.02.
  m_time.deltaTime = deltaTime * m_time.timeScale;
  m_time.time += m_time.deltaTime;
  m_time.unscaledTime += deltaTime;
  m_time.realtimeSinceStartup += deltaTime;
  ++m_time.frameCount;

  m_input.BeginFrame();
  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->BeginFrame(*this);  // handlers may add systems

  RunPosted();
  ProcessSceneOps();

  // Start, then Update.
  if (!m_startQueue.empty()) {
    // Moved out so that a component enabled by another's Start waits for the next frame. Entries
    // can be null (destroyed meanwhile) or repeated (enabled, disabled and enabled again);
    // m_started lets only the first one run Start. A component that is disabled or inactive now
    // drops out, and EnableComponent queues it again later.
    auto queue = std::move(m_startQueue);
    m_startQueue.clear();
    for (Component* c : queue) {
      if (c && !c->m_started && c->isActiveAndEnabled()) {
        c->m_started = true;
        c->Start();
      }
    }
  }
  // The count is fixed before the loop because an Update may wake components that append to the
  // list. Those have not had Start yet, so their first Update comes in the next frame at the
  // earliest.
  const size_t updates = m_updateList.size();
  for (size_t i = 0; i < updates; ++i) {
    Component* c = m_updateList[i];
    // Disabled and inactive components stay in the list, so the state is tested on every pass.
    // Destroy only queues during a frame, so a component destroyed by an earlier Update still gets
    // its turn.
    if (c && c->m_started && c->m_enabled && !c->m_destroyed && c->m_object->activeInHierarchy()) c->Update();
  }

  RunTimers();
  ResumeRoutines();

  const size_t lates = m_lateUpdateList.size();
  for (size_t i = 0; i < lates; ++i) {
    Component* c = m_lateUpdateList[i];
    if (c && c->m_started && c->m_enabled && !c->m_destroyed && c->m_object->activeInHierarchy()) c->LateUpdate();
  }

  for (size_t i = 0; i < m_systems.size(); ++i)
    m_systems[i]->PhysicsStep(*this, m_time.deltaTime);                       // handlers may add systems
  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->Render(*this);  // handlers may add systems

  RunEndOfFrame();
  RunDestroyQueue();
  // Null entries left by FinalizeDestroy are removed here, after the loops that index these lists.
  if (m_listsDirty) {
    std::erase(m_updateList, nullptr);
    std::erase(m_lateUpdateList, nullptr);
    m_listsDirty = false;
  }
  for (size_t i = 0; i < m_systems.size(); ++i) m_systems[i]->EndFrame(*this);  // handlers may add systems
  m_inFrame = false;
}

void World::Tick(double seconds, float step) {
  // Rounds to whole frames, with at least one: 1.0 s at a step of 0.25 gives 4 frames, while 0.1 s
  // gives 0.4, rounded to 0 and raised to 1. The step must not be zero.
  const int frames = std::max(1, static_cast<int>(std::lround(seconds / step)));
  TickFrames(frames, step);
}

void World::TickFrames(int frames, float step) {
  for (int i = 0; i < frames; ++i) Frame(step);
}

// Can be called from other threads: the mutex guards m_posted, and the function runs later on the
// thread that calls Frame.
void World::Post(std::function<void()> fn) {
  std::lock_guard lock(m_postMutex);
  m_posted.push_back(std::move(fn));
}

void World::RunPosted() {
  std::vector<std::function<void()>> work;
  {
    std::lock_guard lock(m_postMutex);
    // Swapping under the lock and running outside it lets a posted function call Post without a
    // deadlock; what it adds runs in the next frame.
    work.swap(m_posted);
  }
  for (auto& fn : work) fn();
}

void World::SetApplicationPaused(bool paused) {
  // Repeating the current state is ignored, so listeners hear only real changes.
  if (m_paused == paused) return;
  m_paused = paused;
  if (paused) m_input.QueueReleaseAll();
  ForEachLoadedObject(false, [paused](Object& o) {
    for (const auto& c : o.components()) {
      // A disabled component is told too, provided it has woken.
      if (c->m_awoken && !c->m_destroyed) c->OnApplicationPause(paused);
    }
    return true;
  });
  onApplicationPause.Invoke(paused);
}

// ---- objects ---------------------------------------------------------------------------

Scene* World::EnsureActiveScene() {
  if (!m_activeScene) {
    m_activeScene = CreateScene("Untitled");
  }
  return m_activeScene;
}

// Creates an object that stays without hooks until BringToLife sets m_live. A parent owns the
// object and decides its scene, overriding the scene argument; without a parent, the given or
// active scene owns it as a root. The returned pointer does not own it.
Object* World::CreateDormant(const std::string& name, Object* parent, Scene* scene) {
  auto obj = std::make_unique<Object>(*this, name);
  Object* raw = obj.get();
  raw->m_live = false;
  if (parent) {
    raw->m_parent = parent;
    raw->m_scene = parent->m_scene;
    parent->m_children.push_back(std::move(obj));
  } else {
    Scene* target = scene ? scene : EnsureActiveScene();
    raw->m_scene = target;
    target->m_roots.push_back(std::move(obj));
  }
  return raw;
}

Object* World::CreateObject(const std::string& name, Object* parent) {
  Object* o = CreateDormant(name, parent, nullptr);
  BringToLife(*o);
  return o;
}

// Uses a counter and not a flag, because an Awake may create objects and re-enter here.
void World::BringToLife(Object& root) {
  if (root.m_scene == m_templates.get()) return;  // templates never come to life
  // A component may destroy its own object from Awake or OnEnable. Outside a frame that
  // would otherwise free the tree while it is still being brought to life (and while the
  // caller still holds it): such a destroy waits for the end of the next frame instead.
  ++m_bringingToLife;
  BringToLifeNow(root);
  --m_bringingToLife;
}

// Marks the whole tree live and injects its components, inactive objects included, before the
// first Awake. Pointers are gathered first because hooks may change the component lists. An
// inactive root stops after injection; ActivateTree wakes its components later.
void World::BringToLifeNow(Object& root) {
  std::vector<Component*> comps;
  root.Visit(true, [&](const Object& o) {
    auto& obj = const_cast<Object&>(o);
    obj.m_live = true;
    for (const auto& c : obj.m_components) comps.push_back(c.get());
    return true;
  });
  if (m_container) {
    for (Component* c : comps) {
      if (!c->m_injected) {
        c->m_injected = true;
        c->Inject(*m_container);
      }
    }
  }
  if (!root.activeInHierarchy()) return;
  ActivateTree(root);
}

void World::OnComponentAdded(Component& c) {
  Object& o = *c.m_object;
  if (!o.m_live) return;
  // Like BringToLife: a component destroying itself from Awake or OnEnable is removed at the
  // end of the next frame, not while the caller still holds it.
  ++m_bringingToLife;
  AwakenAdded(c);
  --m_bringingToLife;
}

// Follows the same order as for a tree: Inject, Awake, OnEnable. On an inactive object only the
// injection happens now.
void World::AwakenAdded(Component& c) {
  Object& o = *c.m_object;
  if (m_container && !c.m_injected) {
    c.m_injected = true;
    c.Inject(*m_container);
  }
  if (o.activeInHierarchy()) {
    Awaken(c);
    if (c.m_enabled) EnableComponent(c);
  }
}

void World::Awaken(Component& c) {
  // A component whose required services were missing stays asleep: none of its hooks run,
  // and the rest of its object and scene carries on.
  if (c.m_awoken || c.m_destroyed || c.m_injectionFailed) return;
  // Set before Awake runs, so a re-entrant call cannot wake the component twice.
  c.m_awoken = true;
  const ComponentType& type = c.Type();
  // Registration follows the order of waking and ignores the enabled state, which Frame tests
  // itself.
  if (type.hasUpdate) m_updateList.push_back(&c);
  if (type.hasLateUpdate) m_lateUpdateList.push_back(&c);
  c.Awake();
}

// m_enabledCalled keeps OnEnable and OnDisable paired however often either side is requested. Once
// Start has run, enabling again calls OnEnable without queueing another Start.
void World::EnableComponent(Component& c) {
  if (c.m_enabledCalled || c.m_destroyed || c.m_injectionFailed) return;
  c.m_enabledCalled = true;
  if (!c.m_started) m_startQueue.push_back(&c);
  c.OnEnable();
}

void World::DisableComponent(Component& c) {
  if (!c.m_enabledCalled) return;
  c.m_enabledCalled = false;
  c.OnDisable();
}

void World::ActivateTree(Object& root) {
  // Awake every component of the newly active part first, then enable them, so that
  // OnEnable handlers can rely on their siblings being awake.
  std::vector<Component*> comps;
  root.Visit(false, [&](const Object& o) {
    for (const auto& c : o.m_components) comps.push_back(c.get());
    return true;
  });
  for (Component* c : comps) {
    // Covers components not injected so far; m_injected keeps Inject to a single call.
    if (m_container && !c->m_injected) {
      c->m_injected = true;
      c->Inject(*m_container);
    }
    Awaken(*c);
  }
  for (Component* c : comps) {
    // Tested only now because an Awake above may have disabled the component or deactivated its
    // object.
    if (c->m_enabled && c->m_object->activeInHierarchy()) EnableComponent(*c);
  }
}

void World::DeactivateTree(Object& root) {
  // `root` has just become inactive in the hierarchy; descendants that were active stop too.
  root.Visit(true, [&](const Object& o) {
    for (const auto& c : o.m_components) {
      // Does nothing for a component that is not enabled. Routines need their own call, since
      // DisableComponent does not stop them.
      DisableComponent(*c);
      c->StopAllRoutines();
    }
    return true;
  });
}

namespace {
// Pairs originals with their copies. A pointer into the copied tree maps to the copy, while one to
// anything outside comes back unchanged.
class TreeCopy : public CopyContext {
 public:
  std::unordered_map<const Object*, Object*> objects;
  std::unordered_map<const Component*, Component*> components;
  Object* Map(Object* original) const override {
    auto it = objects.find(original);
    return it == objects.end() ? original : it->second;
  }
  Component* Map(Component* original) const override {
    auto it = components.find(original);
    return it == components.end() ? original : it->second;
  }
};

// Copies one object with its components, then its children, and records each pair in the map.
// References inside fields are left for InstantiateDormant, since a field may refer to something
// that is copied later.
void CopyTree(World& world, const Object& src, Object* parent, Scene* scene, TreeCopy& map, Object*& out) {
  Object* dst = world.CreateDormant(src.name, parent, scene);
  dst->tag = src.tag;
  dst->SetLayer(src.layer());
  dst->SetActive(src.activeSelf());
  dst->transform().SetLocalPosition(src.transform().localPosition());
  dst->transform().SetLocalRotation(src.transform().localRotation());
  dst->transform().SetLocalScale(src.transform().localScale());
  map.objects[&src] = dst;
  for (const auto& c : src.components()) {
    const ComponentType& type = c->Type();
    std::unique_ptr<Component> copy = type.create();
    type.copyFields(*c, *copy);
    Component* added = dst->AddComponent(std::move(copy));
    added->SetEnabled(c->enabled());  // dormant: no hook runs
    map.components[c.get()] = added;
  }
  for (size_t i = 0; i < src.childCount(); ++i) {
    Object* child = nullptr;
    CopyTree(world, *src.GetChild(i), dst, scene, map, child);
  }
  out = dst;
}
}  // namespace

Object* World::InstantiateDormant(const Object& original, Object* parent, Scene* scene) {
  TreeCopy map;
  Object* copy = nullptr;
  Scene* target = parent ? parent->m_scene : (scene ? scene : EnsureActiveScene());
  CopyTree(*this, original, parent, target, map, copy);
  // Runs once the map is complete. If a component refers to its child B and to an outside object
  // C, its copy ends up with the copy of B and the same C.
  for (auto& [src, dst] : map.components) dst->Type().remapFields(*dst, map);
  return copy;
}

Object* World::Instantiate(const Object& original, Object* parent, bool worldPositionStays) {
  Object* copy = nullptr;
  if (parent && worldPositionStays) {
    // As a root, the copy has a world pose equal to its local pose; SetParent is then asked to
    // keep that world pose under the parent.
    copy = InstantiateDormant(original, nullptr, parent->m_scene);
    copy->SetParent(parent, true);
  } else {
    copy = InstantiateDormant(original, parent);
  }
  if (parent && !parent->m_live) return copy;  // building a template: stays dormant
  BringToLife(*copy);
  return copy;
}

Object* World::Instantiate(const Object& original, Vec3 position, Quat rotation, Object* parent) {
  Object* copy = InstantiateDormant(original, parent);
  // The world pose is set before BringToLife, so Awake and OnEnable already see it.
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  if (parent && !parent->m_live) return copy;
  BringToLife(*copy);
  return copy;
}

// Flags the whole subtree but queues only its root, so a later Destroy of a descendant is ignored
// and that object goes with the root. During a frame, or while something is being brought to life,
// the object stays until the queue runs; otherwise it is destroyed before this call returns.
void World::Destroy(Object* object) {
  if (!object || object->m_destroyQueued) return;
  object->Visit(true, [](const Object& o) {
    const_cast<Object&>(o).m_destroyQueued = true;
    return true;
  });
  m_destroyQueue.push_back(object);
  if (!m_inFrame && m_bringingToLife == 0) RunDestroyQueue();
}

void World::Destroy(Component* component) {
  if (!component || component->m_destroyQueued) return;
  component->m_destroyQueued = true;
  m_componentDestroyQueue.push_back(component);
  if (!m_inFrame && m_bringingToLife == 0) RunDestroyQueue();
}

void World::Destroy(Object* object, double delaySeconds) {
  if (!object) return;
  // The timer runs on scaled time, so a timeScale of 0 holds it back. The Ref and the watched
  // owner both cover an object that goes away before the delay ends.
  Ref<Object> ref(object);
  AddTimer(
      delaySeconds, 0, false,
      [this, ref] {
        if (ref) Destroy(ref.get());
      },
      object->Life().Watch());
}

// Works on the root, because scenes own whole trees: passing a child keeps its entire tree.
// Templates and trees already kept are left as they are.
void World::DontDestroyOnLoad(Object* object) {
  if (!object) return;
  Object* root = object->Root();
  if (root->m_scene == m_keptScene.get() || root->m_scene == m_templates.get()) return;
  std::unique_ptr<Object> self;
  root->DetachFromParent(self);
  if (!self) return;
  root->Visit(true, [this](const Object& o) {
    const_cast<Object&>(o).m_scene = m_keptScene.get();
    return true;
  });
  m_keptScene->m_roots.push_back(std::move(self));
}

// Ends a component in a fixed order: OnDisable if it was enabled, routines stopped, then OnDestroy
// if it ever woke. A finished component is skipped on a second call. Its memory stays with the
// object until the caller erases it.
void World::FinalizeDestroy(Component& c) {
  if (c.m_destroyed) return;
  DisableComponent(c);
  c.StopAllRoutines();
  if (c.m_awoken) c.OnDestroy();
  c.m_destroyed = true;
  c.m_invokeLife.End();
  if (c.m_awoken) {
    auto clear = [&c](std::vector<Component*>& list) {
      for (auto& p : list) {
        // Blanked and not erased, since Frame may be indexing the lists at this moment. The start
        // queue needs no compaction, as Frame skips its nulls.
        if (p == &c) p = nullptr;
      }
    };
    clear(m_updateList);
    clear(m_lateUpdateList);
    clear(m_startQueue);
    m_listsDirty = true;
  }
}

void World::FinalizeDestroy(Object& root) {
  std::vector<Component*> comps;
  root.Visit(true, [&](const Object& o) {
    for (const auto& c : o.m_components) comps.push_back(c.get());
    return true;
  });
  // The whole tree gets OnDisable before the first OnDestroy; the DisableComponent call inside
  // FinalizeDestroy then finds nothing to do.
  for (Component* c : comps) DisableComponent(*c);
  for (Component* c : comps) FinalizeDestroy(*c);
  std::unique_ptr<Object> owned;
  root.DetachFromParent(owned);
  // `owned` deletes the tree here.
}

void World::RunDestroyQueue() {
  // Destroy handlers may destroy more; loop until the queues are empty.
  while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty()) {
    // Components go before objects, so one queued along with its object is finalized and erased
    // before the tree is torn down.
    auto comps = std::move(m_componentDestroyQueue);
    m_componentDestroyQueue.clear();
    for (Component* c : comps) {
      FinalizeDestroy(*c);
      auto& list = c->m_object->m_components;
      std::erase_if(list, [c](const auto& p) { return p.get() == c; });
    }
    // Tearing down one tree may free another queued object; its Ref then reads as null and the
    // entry is skipped.
    std::vector<Ref<Object>> objects;
    for (Object* o : m_destroyQueue) objects.emplace_back(o);
    m_destroyQueue.clear();
    for (auto& ref : objects) {
      if (Object* o = ref.get()) FinalizeDestroy(*o);
    }
  }
}

// ---- finding ---------------------------------------------------------------------------

void World::ForEachLoadedObject(bool includeInactive, const std::function<bool(Object&)>& visitor) const {
  auto visitScene = [&](const Scene& s) {
    for (const auto& r : s.m_roots) {
      // A false from the visitor ends the whole search, not just this tree.
      const bool go = r->Visit(includeInactive, [&](const Object& o) { return visitor(const_cast<Object&>(o)); });
      if (!go) return false;
    }
    return true;
  };
  for (const auto& s : m_scenes) {
    // A scene still being built has m_loaded false and is passed over.
    if (s->m_loaded && !visitScene(*s)) return;
  }
  visitScene(*m_keptScene);
}

std::vector<Object*> World::FindObjectsWithTag(const std::string& tag) const {
  std::vector<Object*> out;
  ForEachLoadedObject(false, [&](Object& o) {
    if (o.tag == tag) out.push_back(&o);
    return true;
  });
  return out;
}

Object* World::FindWithTag(const std::string& tag) const {
  Object* found = nullptr;
  ForEachLoadedObject(false, [&](Object& o) {
    if (o.tag == tag) found = &o;
    // Returning false at the first match stops the walk.
    return found == nullptr;
  });
  return found;
}

// Kept objects are searched last, so an object in an ordinary scene wins when both match the path.
Object* World::Find(const std::string& path) const {
  for (const auto& s : m_scenes) {
    if (!s->m_loaded) continue;
    if (Object* o = s->Find(path)) return o;
  }
  return m_keptScene->Find(path);
}

// ---- scenes ----------------------------------------------------------------------------

Scene* World::CreateScene(const std::string& name) {
  // The new scene counts as loaded at once, without a builder. It becomes active only if no scene
  // is, and no scene event fires here.
  m_scenes.push_back(std::make_unique<Scene>(*this, name, m_nextSceneHandle++));
  Scene* s = m_scenes.back().get();
  s->m_loaded = true;
  if (!m_activeScene) m_activeScene = s;
  return s;
}

Scene* World::GetScene(const std::string& name) const {
  for (const auto& s : m_scenes) {
    if (s->m_name == name && s->m_loaded) return s.get();
  }
  return nullptr;
}

std::vector<Scene*> World::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : m_scenes) {
    if (s->m_loaded) out.push_back(s.get());
  }
  return out;
}

bool World::SetActiveScene(Scene* scene) {
  if (!scene || !scene->m_loaded) return false;
  Scene* previous = m_activeScene;
  // Assigned before the event, so handlers that ask for the active scene get the new one. Choosing
  // the current scene again returns true without an event.
  m_activeScene = scene;
  if (previous != scene) activeSceneChanged.Invoke(previous, scene);
  return true;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  // The operation is shared with the caller, who can watch isDone while ProcessSceneOps does the
  // work in a later step.
  m_pendingLoads.push_back({name, mode, op});
  return op;
}

Scene* World::LoadScene(const std::string& name, LoadSceneMode mode) {
  return BuildScene(name, mode);
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  Scene* s = GetScene(name);
  if (!s || s->m_unloading) {
    log::Error("Cannot unload scene \"{}\": it is not loaded", name);
    op->isDone = true;
    return op;
  }
  // Refuses a second request for this scene and lets ProcessSceneOps pick it out among scenes of
  // the same name.
  s->m_unloading = true;
  m_pendingUnloads.push_back({name, op, m_time.frameCount});
  return op;
}

void World::ProcessSceneOps() {
  // Unloads requested in an earlier frame complete now.
  std::vector<PendingUnload> unloads;
  std::vector<PendingUnload> later;
  // A request waits until frameCount has passed its stamp: one made during frame 10 is held in
  // frame 10 and completes in frame 11.
  for (auto& u : m_pendingUnloads) (u.frame < m_time.frameCount ? unloads : later).push_back(u);
  m_pendingUnloads = std::move(later);
  for (auto& u : unloads) {
    for (auto& s : m_scenes) {
      if (s->m_name == u.name && s->m_unloading) {
        UnloadNow(*s);
        break;
      }
    }
    // Cleared before the erase frees the scene it points to. The replacement chosen below
    // therefore reports a null previous scene.
    if (m_activeScene && !m_activeScene->m_loaded) m_activeScene = nullptr;
    std::erase_if(m_scenes, [](const auto& s) { return !s->m_loaded; });
    if (!m_activeScene && !m_scenes.empty()) SetActiveScene(m_scenes.front().get());
    u.op->isDone = true;
    u.op->succeeded = true;
    sceneUnloaded.Invoke(u.name);
  }
  // Loads follow the unloads, and a load requested while these run waits for the next frame.
  auto loads = std::move(m_pendingLoads);
  m_pendingLoads.clear();
  for (auto& l : loads) {
    Scene* s = BuildScene(l.name, l.mode);
    l.op->isDone = true;
    l.op->succeeded = s != nullptr;
  }
}

// Takes the last root until none is left, which also covers roots added by an OnDestroy. The loop
// ends only because FinalizeDestroy detaches each root from m_roots. The Scene object itself
// remains for the caller to remove.
void World::UnloadNow(Scene& scene) {
  // Objects go with their lifecycle hooks, in reverse creation order.
  while (!scene.m_roots.empty()) {
    Object* root = scene.m_roots.back().get();
    // The whole tree is going, as with Destroy: an OnDestroy that destroys part of it (a reel
    // clearing its faces) must not free objects this loop still walks.
    root->Visit(true, [](const Object& o) {
      const_cast<Object&>(o).m_destroyQueued = true;
      return true;
    });
    FinalizeDestroy(*root);
  }
  scene.m_loaded = false;
}

// Runs the builder first and wakes the roots afterwards. Without a builder it returns before
// touching the existing scenes. In Single mode those are unloaded before the build, so they are
// gone even if the build fails.
Scene* World::BuildScene(const std::string& name, LoadSceneMode mode) {
  if (!m_sceneBuilder) {
    log::Error("Cannot load scene \"{}\": no content loader", name);
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    // Names are saved because sceneUnloaded fires after the scenes themselves are gone.
    std::vector<std::string> names;
    for (auto& s : m_scenes) names.push_back(s->m_name);
    for (auto& s : m_scenes) UnloadNow(*s);
    m_scenes.clear();
    m_activeScene = nullptr;
    for (auto& n : names) sceneUnloaded.Invoke(n);
  }
  m_scenes.push_back(std::make_unique<Scene>(*this, name, m_nextSceneHandle++));
  Scene* scene = m_scenes.back().get();
  if (!m_sceneBuilder(*this, *scene)) {
    log::Error("Scene \"{}\" failed to load", name);
    UnloadNow(*scene);
    std::erase_if(m_scenes, [scene](const auto& s) { return s.get() == scene; });
    return nullptr;
  }
  scene->m_loaded = true;
  // Done before anything wakes, so in Single mode parentless objects created by an Awake land in
  // this scene.
  if (!m_activeScene || mode == LoadSceneMode::Single) SetActiveScene(scene);
  // Held across the whole loop, so a Destroy from one root's Awake is queued and does not shrink
  // m_roots during the walk.
  ++m_bringingToLife;
  for (size_t i = 0; i < scene->m_roots.size(); ++i) BringToLife(*scene->m_roots[i]);
  --m_bringingToLife;
  sceneLoaded.Invoke(*scene, mode);
  return scene;
}

// ---- timers and routines ---------------------------------------------------------------

TimerId World::AddTimer(double delay, double period, bool unscaled, std::function<void()> fn,
                        std::weak_ptr<char> owner) {
  const double now = unscaled ? m_time.unscaledTime : m_time.time;
  // An empty weak_ptr also reads as expired, so this records whether the timer is tied to an owner
  // at all.
  const bool hasOwner = !owner.expired();
  m_timers.push_back({++m_nextTimerId, now + delay, period, unscaled, std::move(fn), std::move(owner), hasOwner});
  return m_nextTimerId;
}

// Clears the function and leaves the entry for RunTimers to erase, so a callback can cancel timers
// without shifting the indexes of the running pass. An unknown id does nothing.
void World::CancelTimer(TimerId id) {
  for (auto& t : m_timers) {
    if (t.id == id) t.fn = nullptr;
  }
}

void World::RunTimers() {
  const size_t n = m_timers.size();
  for (size_t i = 0; i < n && i < m_timers.size(); ++i) {
    if (!m_timers[i].fn) continue;
    if (m_timers[i].hasOwner && m_timers[i].owner.expired()) {
      m_timers[i].fn = nullptr;
      continue;
    }
    const double now = m_timers[i].unscaled ? m_time.unscaledTime : m_time.time;
    // The tolerance absorbs rounding in the summed clock, which could otherwise make a timer fire
    // one frame late.
    if (now + 1e-9 < m_timers[i].due) continue;
    // Called through a copy, because the callback may cancel its own timer or add one that
    // reallocates m_timers.
    std::function<void()> fn = m_timers[i].fn;
    if (m_timers[i].period > 0) {
      m_timers[i].due += m_timers[i].period;
      // Missed periods are dropped, not replayed. With period 1 and due 5, firing at 5.2 sets due
      // to 6; firing at 7.5 would leave 6 in the past, so due becomes 8.5.
      if (m_timers[i].due <= now) m_timers[i].due = now + m_timers[i].period;
    } else {
      m_timers[i].fn = nullptr;
    }
    fn();  // may add timers (appended, not run this pass)
  }
  std::erase_if(m_timers, [](const Timer& t) { return !t.fn; });
}

bool World::Resume(const Waiting& w) {
  // The local shared_ptr keeps the root alive even if its owner lets go of it during the resume.
  std::shared_ptr<RoutineRoot> root = w.root.lock();
  // A different serial means the routine has moved on from this wait, so the entry is stale and
  // must not resume it.
  if (!root || !root->alive || root->waitSerial != w.serial) return true;
  ++root->running;
  w.handle.resume();
  --root->running;
  if (!root->alive || !root->top || root->top.done()) {
    // A routine that finished or was stopped leaves its owner's list here.
    if (root->owner) std::erase(root->owner->m_routines, root);
  }
  return true;
}

void World::ResumeRoutines() {
  // Entries stamped with this frame are put back: a wait stamped in frame 10 resumes in frame 11
  // at the earliest. This also holds back a routine that resumes from one list and then joins a
  // later one.
  const uint64_t frame = m_time.frameCount;
  {
    auto list = std::move(m_nextFrame);
    m_nextFrame.clear();
    for (auto& w : list) {
      if (w.frame >= frame) {
        m_nextFrame.push_back(std::move(w));
        continue;
      }
      Resume(w);
    }
  }
  {
    auto list = std::move(m_timed);
    m_timed.clear();
    for (auto& w : list) {
      if (w.frame >= frame || m_time.time + 1e-9 < w.wakeAt) {
        m_timed.push_back(std::move(w));
        continue;
      }
      Resume(w);
    }
  }
  {
    auto list = std::move(m_predicates);
    m_predicates.clear();
    for (auto& w : list) {
      auto root = w.root.lock();
      // Tested before the predicate is called, not just in Resume, so a dead routine's predicate
      // is never run.
      if (!root || !root->alive || root->waitSerial != w.serial) continue;
      if (w.frame >= frame || !w.predicate()) {
        m_predicates.push_back(std::move(w));
        continue;
      }
      Resume(w);
    }
  }
}

void World::RunEndOfFrame() {
  // Moved out so that a routine waiting for EndOfFrame again resumes in the next frame and does
  // not extend this loop.
  auto list = std::move(m_endOfFrame);
  m_endOfFrame.clear();
  for (auto& w : list) Resume(w);
}

}  // namespace engine
