/*
 * Empties a battery pack one tap at a time. Awake gathers the active cells into `battery`, and
 * batteriesToRemove counts down from that list's size. The list itself never shrinks during play,
 * so the next cell can be found from the two numbers and ResetModule can bring every cell back.
 */
#include "game/modules/removal/battery_remove_script.h"

#include "engine/core/log.h"
#include "game/modules/base/i_module_host.h"
#include "game/modules/base/object_visual_removal.h"
#include "game/modules/removal/removal_content_errors.h"

namespace game {

DEFUSE_COMPONENT_TYPE(BatteryRemoveScript)

void BatteryRemoveScript::Awake() {
  ModuleClass::Awake();
  moduleType = ModuleType::Batteries;
  CreateInteractionArray();
  battery.clear();
  if (const engine::Object* pack = batteries.get()) {
    // A cell the bomb's content switched off is not in this pack.
    for (size_t i = 0; i < pack->childCount(); ++i) {
      if (engine::Object* cell = pack->GetChild(i); cell->activeSelf()) battery.emplace_back(cell);
    }
  }
  batteriesToRemove = static_cast<int>(battery.size());
  if (battery.empty()) ReportRemovalContentError(*this, "a battery pack without batteries");
}

void BatteryRemoveScript::CreateInteractionArray() {
  SetInteractionArray({&object()});
}

void BatteryRemoveScript::Interact(engine::Object& hit) {
  ModuleClass::Interact(hit);
  RemoveBattery();
  HideTip();
}

void BatteryRemoveScript::RemoveBattery() {
  if (completed) return;
  const int count = static_cast<int>(battery.size());
  if (batteriesToRemove > 0 && batteriesToRemove <= count) {
    // With three batteries the index runs 3 - 3 = 0, 3 - 2 = 1, 3 - 1 = 2, which is child order.
    if (engine::Object* next = battery[static_cast<size_t>(count - batteriesToRemove)].get()) {
      if (auto* removal = next->GetComponent<ObjectVisualRemoval>()) {
        removal->RemoveFromPlay();
      } else {
        next->SetActive(false);
      }
    }
    // Counts down even when the cell no longer exists, so the pack can still be finished.
    --batteriesToRemove;
  }
  if (IModuleHost* h = host()) h->PlayRemoveSound();
  // Stands outside the range check, so a pack without batteries completes on its first tap.
  if (batteriesToRemove <= 0) CompletedModule();
}

void BatteryRemoveScript::ResetModule() {
  ModuleClass::ResetModule();
  for (const auto& ref : battery) {
    engine::Object* cell = ref.get();
    if (!cell) continue;
    if (auto* removal = cell->GetComponent<ObjectVisualRemoval>()) {
      removal->ResetRemoval();
    } else {
      cell->SetActive(true);
    }
  }
  batteriesToRemove = static_cast<int>(battery.size());
}

SolveHint BatteryRemoveScript::GetSolveHint() const {
  SolveHint hint = ModuleClass::GetSolveHint();
  if (hint.steps.empty()) return hint;
  const SolveStep tap = hint.steps.front();
  // Starts at 1 because the base hint already holds one tap: with three batteries left, two are
  // added.
  for (int i = 1; i < batteriesToRemove; ++i) hint.steps.push_back(tap);
  return hint;
}

engine::Json BatteryRemoveScript::GetVisibleState() const {
  return {{"batteries", batteriesToRemove}, {"of", battery.size()}};
}

}  // namespace game
