#pragma once

#include <optional>

#include "engine/core/math.h"

namespace engine {

class World;
class Object;

/// Where a player would touch an object: the centre of its UI rectangle, or the screen
/// projection of a 3D object's position seen by the main camera. Nothing when the object is
/// behind the camera or off screen, or when there is no camera.
std::optional<Vec2> ScreenPointOf(World& world, Object& object);

}  // namespace engine
