#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/tween/tween.h"
#include "engine/tween/tweener.h"

namespace engine {

/// Turns `object` by `degrees` about its own local `axis`, on top of whatever local rotation
/// it has when the tween starts to play: two turns of 90° end half a turn round, and a
/// quarter turn after three others comes back to the start. (LocalRotateTo goes the shorter
/// way to a fixed end instead, so it cannot add up turns, nor turn more than half round.)
/// The turn passes through every angle in between, the long way round included, and is bound
/// to the object's life like the other shortcuts.
Tween LocalRotateBy(Tweener& tweener, Object& object, Vec3 axis, float degrees, float duration);

}  // namespace engine
