#pragma once
// A second copy of a run-wide ads component removes itself. Outside a frame the world
// destroys at once, which would free the component while it is still being added, so the
// removal waits for the start of the next frame; until then the copy does nothing.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace game {

/// Destroys `object` (or, when null, just `component`) at the start of the next frame,
/// unless it is gone by then.
inline void DestroyDuplicate(engine::Component& component, engine::Object* object) {
  component.SetEnabled(false);
  engine::World& world = component.world();
  world.Post([&world, life = component.Life().Watch(), c = &component, object] {
    if (life.expired()) return;
    if (object) {
      world.Destroy(object);
    } else {
      world.Destroy(c);
    }
  });
}

}  // namespace game
