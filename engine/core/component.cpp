/*
 * Keeps the by-name list of component classes and runs the parts of a component that outlast a
 * single call: its enabled state, routines and delayed calls. State changes reach the world only
 * for a live, awoken component in an active hierarchy. Routines are shared between m_routines and
 * whoever is resuming them, while delayed calls belong to the world's timers and are tied to
 * m_invokeLife.
 */
#include "engine/core/component.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
  static ComponentRegistry registry;
  return registry;
}

// The first type registered under a name wins. Only its address is kept, so the type must outlive
// the registry's use of it.
void ComponentRegistry::Add(const ComponentType& type) {
  for (const ComponentType* t : m_types) {
    if (t->name == type.name) return;
  }
  m_types.push_back(&type);
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
  for (const ComponentType* t : m_types) {
    if (t->name == name) return t;
  }
  return nullptr;
}

std::vector<std::string> ComponentRegistry::Names() const {
  std::vector<std::string> names;
  names.reserve(m_types.size());
  for (const ComponentType* t : m_types) names.push_back(t->name);
  std::sort(names.begin(), names.end());
  return names;
}

Component::~Component() {
  m_routines.clear();
}

Transform& Component::transform() const {
  return m_object->transform();
}

World& Component::world() const {
  return m_object->world();
}

bool Component::isActiveAndEnabled() const {
  return enabled() && !m_destroyed && m_object->isLive() && m_object->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (m_enabled == value) return;
  m_enabled = value;
  // Otherwise just the flag changes, and no enable or disable call is made here.
  if (!m_object->isLive() || !m_awoken || !m_object->activeInHierarchy() || m_destroyed) return;
  if (value) {
    world().EnableComponent(*this);
  } else {
    world().DisableComponent(*this);
  }
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!routine.valid()) return {};
  if (!m_object->isLive() || !m_object->activeInHierarchy() || m_destroyed) {
    log::Warning("Routine not started: \"{}\" is inactive", m_object->name);
    return {};
  }
  auto root = std::make_shared<RoutineRoot>();
  root->world = &world();
  root->owner = this;
  root->top = routine.Release();
  root->top.promise().root = root.get();
  m_routines.push_back(root);
  RoutineHandle handle(root);
  // Run synchronously up to the first wait.
  ++root->running;
  // The local `root` keeps the frames alive if the routine stops itself or all routines during
  // this call.
  root->top.resume();
  --root->running;
  if (!root->alive || root->top.done()) {
    std::erase(m_routines, root);
  }
  return handle;
}

void Component::StopRoutine(const RoutineHandle& handle) {
  auto root = handle.lock();
  if (!root || root->owner != this) return;
  root->alive = false;
  std::erase(m_routines, root);
  // If it is running right now, whoever resumed it holds the last reference and destroys
  // the frames once it has suspended.
}

void Component::StopAllRoutines() {
  // The list is emptied before any routine is marked dead.
  auto routines = std::move(m_routines);
  m_routines.clear();
  for (auto& r : routines) r->alive = false;
}

size_t Component::RoutineCount() const {
  return m_routines.size();
}

void Component::Invoke(std::function<void()> fn, double seconds) {
  world().AddTimer(seconds, 0, false, std::move(fn), m_invokeLife.Watch());
}

void Component::InvokeRepeating(std::function<void()> fn, double delay, double period) {
  world().AddTimer(delay, period, false, std::move(fn), m_invokeLife.Watch());
}

void Component::CancelInvoke() {
  // Pending timers watch the old token, so renewing it cancels them, while later Invoke calls
  // watch the new one.
  m_invokeLife.Renew();
}

}  // namespace engine
