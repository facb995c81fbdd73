/*
 * On waking, draws one index and gives that material to each listed renderer still present;
 * without materials it returns before drawing.
 */
#include "game/modules/base/material_randomizer.h"

namespace game {

DEFUSE_COMPONENT_TYPE(MaterialRandomizer)

void MaterialRandomizer::Awake() {
  if (materials.empty()) return;
  const auto index = static_cast<size_t>(world().random().Range(0, static_cast<int>(materials.size())));
  for (const auto& ref : meshes) {
    if (engine::MeshRenderer* renderer = ref.get()) renderer->material = materials[index];
  }
}

}  // namespace game
