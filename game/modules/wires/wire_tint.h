#pragma once
// Shared by the wire modules: a wire's colour is one field of the module, and the parts that
// show it (the insulation of the whole wire and of both cut halves, a plug's sleeve) take it
// from there, so a bomb recolours a wire by overriding that one field.

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_renderer.h"

namespace game {

/// Gives every listed renderer the colour (its "_Color"); entries that are gone are skipped.
inline void TintRenderers(const std::vector<engine::Ref<engine::MeshRenderer>>& renderers, engine::Color color) {
  for (const auto& ref : renderers) {
    if (engine::MeshRenderer* renderer = ref.get()) renderer->material.SetColor("_Color", color);
  }
}

}  // namespace game
