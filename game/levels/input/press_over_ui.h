#pragma once

namespace engine {
class World;
}

namespace game {

/// Whether the press of this frame lands on an interface element, so that it must not
/// start play: the mouse pointer is over an element, the held (or just pressed) left
/// button is over one, or any finger is over one. Elements are the raycast-target graphics
/// of every canvas; the world's event system is added when it has none yet.
[[nodiscard]] bool IsPressOverUi(engine::World& world);

}  // namespace game
