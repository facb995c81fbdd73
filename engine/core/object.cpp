/*
 * Keeps the object tree: who owns a node, where it stands among its siblings, whether it is
 * active, and which components it carries. A node sits as a unique_ptr in its parent's child list
 * or, without a parent, in its scene's root list, and moving it means moving that pointer. Changes
 * that switch a live node on or off in the hierarchy are handed to the World, which runs the
 * activation of the whole subtree.
 */
#include "engine/core/object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

Object::Object(World& world, std::string objectName)
    : name(std::move(objectName)), m_world(&world), m_transform(*this) {}

Object::~Object() {
  // Children first, then components: a component's destructor may still look at its object.
  m_children.clear();
  m_components.clear();
}

bool Object::activeInHierarchy() const {
  for (const Object* o = this; o; o = o->m_parent) {
    if (!o->m_activeSelf) return false;
  }
  return true;
}

void Object::SetActive(bool active) {
  if (m_activeSelf == active) return;
  // Under an inactive parent only the flag changes, since the object is inactive in the hierarchy
  // before and after. Templates, which are not live, likewise just store it.
  const bool parentActive = !m_parent || m_parent->activeInHierarchy();
  m_activeSelf = active;
  if (!m_live || !parentActive) return;
  if (active) {
    m_world->ActivateTree(*this);
  } else {
    m_world->DeactivateTree(*this);
  }
}

size_t Object::siblingIndex() const {
  const auto& list = m_parent ? m_parent->m_children : (m_scene ? m_scene->m_roots : m_children);
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void Object::SetSiblingIndex(size_t index) {
  auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  // Ownership is taken out before the erase, which would otherwise destroy the object. The index
  // then counts in the list without it: in [a, b, c], moving a to 1 gives [b, a, c], and too large
  // an index means last.
  std::unique_ptr<Object> self = std::move(*it);
  list.erase(it);
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

// Hands over ownership but leaves m_parent as it was, so the caller must set the new parent and
// store the pointer. `out` stays untouched if the object is not in the list.
void Object::DetachFromParent(std::unique_ptr<Object>& out) {
  auto& list = m_parent ? m_parent->m_children : m_scene->m_roots;
  auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
  if (it == list.end()) return;
  out = std::move(*it);
  list.erase(it);
}

// An object counts as a child of itself; SetParent relies on this to refuse an object as its own
// parent.
bool Object::IsChildOf(const Object& ancestor) const {
  for (const Object* o = this; o; o = o->m_parent) {
    if (o == &ancestor) return true;
  }
  return false;
}

void Object::SetParent(Object* newParent, bool worldPositionStays) {
  if (newParent == m_parent) return;
  if (newParent && newParent->IsChildOf(*this)) {
    log::Error("Cannot parent \"{}\" under its own descendant \"{}\"", name, newParent->name);
    return;
  }
  // Activity and world pose are read while the old parent is still in place, because both are
  // derived through the parent chain.
  const bool wasActive = activeInHierarchy();
  const Vec3 worldPos = m_transform.position();
  const Quat worldRot = m_transform.rotation();
  const Vec3 worldScale = m_transform.lossyScale();

  std::unique_ptr<Object> self;
  DetachFromParent(self);
  if (!self) return;
  m_parent = newParent;
  if (newParent) {
    newParent->m_children.push_back(std::move(self));
    if (m_scene != newParent->m_scene) {
      Scene* s = newParent->m_scene;
      // The whole subtree changes scene, inactive objects included, as every node stores its own
      // scene pointer.
      Visit(true, [s](const Object& o) {
        const_cast<Object&>(o).m_scene = s;
        return true;
      });
    }
  } else {
    Scene* target = m_scene ? m_scene : m_world->EnsureActiveScene();
    target->m_roots.push_back(std::move(self));
  }
  if (worldPositionStays) {
    const Vec3 parentScale = newParent ? newParent->transform().lossyScale() : Vec3(1.0F);
    m_transform.SetPosition(worldPos);
    m_transform.SetRotation(worldRot);
    // Divides the parent's scale out again: world scale 2 under a parent of 4 becomes 0.5, and
    // under -2 becomes -1. The lower bound keeps a zero parent scale from dividing by zero.
    m_transform.SetLocalScale(worldScale / glm::max(glm::abs(parentScale), Vec3(1e-6F)) * glm::sign(parentScale));
  }
  // Needed even when the local pose is kept, since the world pose now follows from another parent.
  m_transform.MarkDirty();
  if (m_live) {
    const bool nowActive = activeInHierarchy();
    if (wasActive && !nowActive) m_world->DeactivateTree(*this);
    if (!wasActive && nowActive) m_world->ActivateTree(*this);
  }
}

// Takes the path one part at a time: ".." climbs to the parent, while "." and empty parts are
// skipped, so an empty path returns this object. There is no backtracking: with two children named
// "a", "a/b" searches only the first. Inactive objects are found too.
Object* Object::Find(std::string_view path) const {
  const Object* current = this;
  while (!path.empty()) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty() || part == ".") continue;
    const Object* next = nullptr;
    if (part == "..") {
      next = current->m_parent;
    } else {
      for (const auto& c : current->m_children) {
        if (c->name == part) {
          next = c.get();
          break;
        }
      }
    }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Object*>(current);
}

std::string Object::Path() const {
  std::vector<const std::string*> names;
  for (const Object* o = this; o; o = o->m_parent) names.push_back(&o->name);
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path += '/';
    path += **it;
  }
  return path;
}

Object* Object::Root() {
  Object* o = this;
  while (o->m_parent) o = o->m_parent;
  return o;
}

Component* Object::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner is set and the component stored before the World hears of it, because on an active
  // object Awake runs inside that call and may use its object. The component must not be null.
  raw->m_object = this;
  m_components.push_back(std::move(component));
  m_world->OnComponentAdded(*raw);
  return raw;
}

Component* Object::AddComponent(const std::string& typeName) {
  const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
  if (!type) {
    log::Error("Unknown component type \"{}\"", typeName);
    return nullptr;
  }
  return AddComponent(type->create());
}

Component* Object::GetComponent(const ComponentType& type) const {
  for (const auto& c : m_components) {
    if (!c->m_destroyed && type.isInstance(*c)) return c.get();
  }
  return nullptr;
}

}  // namespace engine
