#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/serialize.h"
#include "game/modules/parking/parking_jam_item_type.h"

namespace game {

/// A block template of one length: `Length` is the number of cells − 1.
struct Protatype {
  int Length = 0;
  /// The template ("@modules/parking/…"), an object with a ParkingJamItem.
  engine::Ref<engine::Object> Item;

  template <typename T>
  static void DescribeFields(T& t) {
    t("Length", &Protatype::Length)("Item", &Protatype::Item);
  }
};

/// The look of one block type: its textures, the colour its copy of the material takes,
/// the name a player calls it by, and its templates per length.
struct ParkingJamItemConfig {
  ParkingJamItemType Type = ParkingJamItemType::Red;
  std::string SpriteInEditor;
  std::string SpriteInGame;
  engine::Color Color = engine::Color::White();
  std::string ColorName;
  std::vector<Protatype> Protatypes;

  template <typename T>
  static void DescribeFields(T& t) {
    t("Type", &ParkingJamItemConfig::Type)("SpriteInEditor", &ParkingJamItemConfig::SpriteInEditor)(
        "SpriteInGame", &ParkingJamItemConfig::SpriteInGame)("Color", &ParkingJamItemConfig::Color)(
        "ColorName", &ParkingJamItemConfig::ColorName)("Protatypes", &ParkingJamItemConfig::Protatypes);
  }
};

}  // namespace game
