#include "game/app/ui/layers.h"

#include "engine/core/object.h"

namespace game {

void Layers::SetLayerOnAll(engine::Object& object, int layer) {
  object.Visit(true, [layer](const engine::Object& o) {
    // Visit hands out const objects; the tree is ours to change.
    const_cast<engine::Object&>(o).SetLayer(layer);
    return true;
  });
}

}  // namespace game
