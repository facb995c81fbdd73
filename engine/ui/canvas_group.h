#pragma once

#include "engine/core/component.h"

namespace engine {

/// Fades and gates a whole subtree: alpha multiplies the alpha of every graphic below,
/// interactable=false makes every selectable below non-interactable, and
/// blocksRaycasts=false lets pointers pass through the subtree to what lies beneath.
/// Nested groups combine (alphas multiply, flags AND) unless ignoreParentGroups is set.
class CanvasGroup final : public Component {
  DEFUSE_COMPONENT(CanvasGroup)
 public:
  float alpha = 1.0F;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("alpha", &CanvasGroup::alpha)("interactable", &CanvasGroup::interactable)(
        "blocksRaycasts", &CanvasGroup::blocksRaycasts)("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  }

  /// The combined state of the groups enclosing `object` (its own included).
  struct Combined {
    float alpha = 1.0F;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Combined CombinedFor(const Object& object);
  /// Folds this group into the state inherited from above.
  [[nodiscard]] Combined Apply(const Combined& inherited) const;
};

}  // namespace engine
