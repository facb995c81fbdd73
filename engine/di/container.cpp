#include "engine/di/container.h"

#include <cstdlib>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/type_name.h"
#include "engine/di/installer.h"

namespace engine {

Container::~Container() {
  m_bindings.clear();
  while (!m_created.empty()) m_created.pop_back();
}

void Container::Install(Installer& installer) {
  installer.InstallBindings(*this);
}

Container::Binding& Container::Bind(std::type_index type, bool quiet) {
  auto [it, inserted] = m_bindings.try_emplace(type);
  if (!inserted) {
    // Rebinding is allowed (tests replace services with fakes) but is usually a mistake
    // between two installers, so it is said out loud. A component taking over from another
    // (or from one that is gone) is the normal life of class-wide instances.
    if (!quiet && it->second.Alive()) {
      log::Warning("Container: {} was already bound; the new binding replaces it", ReadableTypeName(type));
    }
    it->second = Binding{};
  }
  return it->second;
}

void* Container::ResolveRaw(std::type_index type) {
  for (Container* c = this; c; c = c->m_parent) {
    auto it = c->m_bindings.find(type);
    if (it == c->m_bindings.end()) continue;
    Binding& b = it->second;
    if (!b.Alive()) continue;  // a component that is gone: a parent's binding shows through
    if (b.instance) return b.instance.get();
    if (!b.create) return nullptr;  // a factory binding: Create, not Resolve
    if (b.creating) {
      log::Error("Container: {} depends on itself while it is being created", ReadableTypeName(type));
      throw std::runtime_error("Container: circular dependency on " + ReadableTypeName(type));
    }
    // The service belongs to the container that holds the binding and is built from it, so
    // it never depends on a shorter-lived sub-container.
    b.creating = true;
    std::shared_ptr<void> made;
    try {
      made = b.create(*c);
    } catch (...) {
      b.creating = false;
      throw;
    }
    // The binding may have been looked up again by reference while creating; find it anew.
    Binding& after = c->m_bindings[type];
    after.creating = false;
    after.instance = made;
    c->m_created.push_back(std::move(made));
    return after.instance.get();
  }
  return nullptr;
}

Container* Container::FindFactory(std::type_index type) {
  for (Container* c = this; c; c = c->m_parent) {
    auto it = c->m_bindings.find(type);
    if (it != c->m_bindings.end() && it->second.factory) return c;
  }
  return nullptr;
}

void Container::ReportMissing(Component& component, std::type_index type, const char* reason) {
  log::Error("Container: {0} on \"{1}\" requires {2}, but {3}; the component is disabled", component.Type().name,
             component.object().Path(), ReadableTypeName(type), reason);
  component.m_injectionFailed = true;
  component.SetEnabled(false);
}

void Container::Fail(std::type_index type, const char* action, const char* reason) {
  const std::string message = "Container: cannot " + std::string(action) + " " + ReadableTypeName(type) + ": " + reason;
  log::Error("{}", message);
  throw std::runtime_error(message);
}

}  // namespace engine
