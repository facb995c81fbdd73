#pragma once
// Component lookups for the UI passes, which ask every UI object every frame for its rect,
// graphics, groups and layout parts. Object::GetComponent answers with a dynamic_cast per
// component, which dominated those passes; here the answer "is a component of this class a
// T" is worked out once per component class (its ComponentType) and remembered, and the
// pointer is then a plain static_cast. T must be a component class reached from Component
// through single, non-virtual inheritance (all UI component classes are).
//
// A final class is recognised by its ComponentType alone. Otherwise a class is identified
// by its ComponentType too, so a subclass must declare its own DEFUSE_COMPONENT (as every
// registered component does) to be told apart from its base.

#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace engine::ui {

template <typename T>
bool IsKind(const Component& c) {
  static_assert(std::is_base_of_v<Component, T>);
  if constexpr (std::is_final_v<T>) {
    return &c.Type() == &T::StaticType();
  } else {
    // The UI runs on the main thread; a UI tree holds few distinct component classes.
    static std::vector<std::pair<const ComponentType*, bool>> known;
    const ComponentType* type = &c.Type();
    for (const auto& [t, is] : known) {
      if (t == type) return is;
    }
    const bool is = dynamic_cast<const T*>(&c) != nullptr;
    known.emplace_back(type, is);
    return is;
  }
}

/// The first live component of `o` that is a T, or null.
template <typename T>
T* Find(const Object& o) {
  for (const auto& c : o.components()) {
    if (!c->isDestroyed() && IsKind<T>(*c)) return static_cast<T*>(c.get());
  }
  return nullptr;
}

/// Calls `fn(T&)` for every live component of `o` that is a T.
template <typename T, typename F>
void ForEach(const Object& o, F&& fn) {
  for (const auto& c : o.components()) {
    if (!c->isDestroyed() && IsKind<T>(*c)) fn(*static_cast<T*>(c.get()));
  }
}

}  // namespace engine::ui
