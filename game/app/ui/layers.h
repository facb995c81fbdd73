#pragma once

#include "engine/core/layers.h"

namespace engine {
class Object;
}

namespace game {

/// The render layers game code refers to, by name and by index. The indices come from the
/// engine's one layer table, so a renamed or moved layer is caught when this compiles
/// against it (and by the test that reads the table by name).
class Layers {
 public:
  static constexpr const char* DEFAULT = "Default";
  static constexpr const char* UI = "UI";
  static constexpr const char* UI3D = "UI3D";
  static constexpr const char* BOMB = "Bomb";
  static constexpr const char* FLY_ITEM = "FlyItem";
  static constexpr const char* HOURGLASS = "Hourglass";
  static constexpr const char* HOURGLASS_BALL = "HourglassBall";

  static constexpr int DEFAULT_INDEX = engine::layers::kDefault;
  static constexpr int UI_INDEX = engine::layers::kUI;
  static constexpr int UI3D_INDEX = engine::layers::kUI3D;
  static constexpr int BOMB_INDEX = engine::layers::kBomb;
  static constexpr int FLY_ITEM_INDEX = engine::layers::kFlyItem;
  static constexpr int HOURGLASS_INDEX = engine::layers::kHourglass;
  static constexpr int HOURGLASS_BALL_INDEX = engine::layers::kHourglassBall;

  /// Gives the object and every descendant, active or not, the layer.
  static void SetLayerOnAll(engine::Object& object, int layer);
};

}  // namespace game
