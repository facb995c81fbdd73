#pragma once

#include <string>
#include <vector>

#include "engine/core/serialize.h"

namespace game {

/// One face of the slot machine's catalogue: the number it stands for and its picture.
struct SlotItem {
  /// The number the face shows; -1 is the blank face shown before the first spin.
  int Id = -1;
  /// Picture (a sprite resource path); empty when the face is drawn as text.
  std::string Icon;

  template <typename T>
  static void DescribeFields(T& t) {
    t("Id", &SlotItem::Id)("Icon", &SlotItem::Icon);
  }
};

/// The catalogue of faces a slot machine's reels are dressed with, in reel order: the faces
/// following a number on the catalogue follow it on the reel.
///
/// It must hold the blank face (-1), every number the machine can draw, and what stands
/// beside them on a reel (for a reel with an even number of slots also 0, which sits
/// opposite the face shown); the content validator checks it (see MissingFaces).
struct SlotMachineConfig {
  std::vector<SlotItem> SlotItemDatas;

  template <typename T>
  static void DescribeFields(T& t) {
    t("SlotItemDatas", &SlotMachineConfig::SlotItemDatas);
  }

  /// The first entry with `id`, or null.
  [[nodiscard]] const SlotItem* GetConfig(int id) const;
  /// Position of the first entry with `id` in the catalogue, or -1.
  [[nodiscard]] int IndexOf(int id) const;
  /// The faces of a reel of `array.size()` slots showing `firstId` in slot 0: the slots after
  /// it take the catalogue's following entries, the slots before it the preceding ones. With
  /// an even count the slot opposite slot 0 is left at 0. A neighbour the catalogue cannot
  /// give (an empty catalogue, a reel longer than it) is the blank face, -1.
  void GenerateList(std::vector<int>& array, int firstId) const;
  /// `start + offset`, wrapped once into [0, length).
  [[nodiscard]] static int GetIndex(int startIndex, int offset, int length);
  /// Every face id a reel of `slotCount` slots needs for showing any number of
  /// [minNumber, maxNumber] and its blank start, that this catalogue lacks (ascending).
  [[nodiscard]] std::vector<int> MissingFaces(int minNumber, int maxNumber, int slotCount) const;
};

}  // namespace game
