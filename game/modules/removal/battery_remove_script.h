#pragma once

#include <vector>

#include "engine/core/object.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A battery pack (kind Batteries): each tap on the pack takes out the next battery, in
/// child order wherever the pack is tapped, and the tap that takes the last one completes
/// the module. The batteries are the children of `batteries`, each flying away with its
/// ObjectVisualRemoval. A pack with no battery at all is a content error, reported when it
/// wakes; it completes on its first tap rather than leave the bomb unsolvable.
class BatteryRemoveScript : public ModuleClass {
  DEFUSE_COMPONENT(BatteryRemoveScript)

 public:
  // ---- scene data -------------------------------------------------------------------------
  /// Its active children are the batteries, in the order they come out (content shortens a
  /// pack by switching cells off).
  engine::Ref<engine::Object> batteries;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("batteries", &BatteryRemoveScript::batteries);
  }

  // ---- state --------------------------------------------------------------------------------
  std::vector<engine::Ref<engine::Object>> battery;
  /// Batteries still in the pack.
  int batteriesToRemove = 0;

  BatteryRemoveScript() { moduleType = ModuleType::Batteries; }

  void Awake() override;
  void Interact(engine::Object& hit) override;
  /// Every battery back in the pack.
  void ResetModule() override;
  /// One tap per battery still in.
  [[nodiscard]] SolveHint GetSolveHint() const override;
  /// {"batteries": batteries still in, "of": batteries in a full pack}.
  [[nodiscard]] engine::Json GetVisibleState() const override;

  [[nodiscard]] int GetBaterriesToRemove() const { return batteriesToRemove; }
  void CreateInteractionArray();
  void RemoveBattery();
};

}  // namespace game
