/*
 * Finds faces by id and lays the catalogue around a reel as a ring. GenerateList walks both ways
 * from the starting face, and MissingFaces repeats that for each drawable number and for the blank
 * start, collecting the ids that have no entry.
 */
#include "game/modules/slots/slot_machine_config.h"

#include <algorithm>
#include <set>

namespace game {

const SlotItem* SlotMachineConfig::GetConfig(int id) const {
  const int index = IndexOf(id);
  return index < 0 ? nullptr : &SlotItemDatas[static_cast<size_t>(index)];
}

int SlotMachineConfig::IndexOf(int id) const {
  for (size_t i = 0; i < SlotItemDatas.size(); ++i) {
    if (SlotItemDatas[i].Id == id) return static_cast<int>(i);
  }
  return -1;
}

// Corrects by one length at most: in a ring of 10, 9 + 1 gives 0 and 0 - 3 gives 7.
int SlotMachineConfig::GetIndex(int startIndex, int offset, int length) {
  int index = startIndex + offset;
  if (index < 0) index += length;
  if (index >= length) index -= length;
  return index;
}

void SlotMachineConfig::GenerateList(std::vector<int>& array, int firstId) const {
  const size_t n = array.size();
  if (n == 0) return;
  std::fill(array.begin(), array.end(), 0);
  array[0] = firstId;
  const int idx = IndexOf(firstId);
  const int len = static_cast<int>(SlotItemDatas.size());
  auto idAt = [&](int index) { return index >= 0 && index < len ? SlotItemDatas[static_cast<size_t>(index)].Id : -1; };
  // Eight slots give 4, so k runs from 1 to 3, filling slots 1 to 3 and 7 to 5 and leaving slot 4
  // at 0. Five slots give 3, and all are filled.
  const size_t half = (n + 1) / 2;
  for (size_t k = 1; k < half; ++k) {
    const int offset = static_cast<int>(k);
    array[k] = idAt(GetIndex(idx, offset, len));
    array[n - k] = idAt(GetIndex(idx, -offset, len));
  }
}

std::vector<int> SlotMachineConfig::MissingFaces(int minNumber, int maxNumber, int slotCount) const {
  std::set<int> missing;
  if (!GetConfig(-1)) missing.insert(-1);
  std::vector<int> faces(static_cast<size_t>(std::max(slotCount, 0)));
  for (int number = minNumber; number <= maxNumber; ++number) {
    if (!GetConfig(number)) missing.insert(number);
    GenerateList(faces, number);
    for (int id : faces) {
      if (!GetConfig(id)) missing.insert(id);
    }
  }
  if (slotCount > 0) {
    GenerateList(faces, -1);
    for (int id : faces) {
      if (!GetConfig(id)) missing.insert(id);
    }
  }
  return {missing.begin(), missing.end()};
}

}  // namespace game
