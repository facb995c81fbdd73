/*
 * Combines the fade and gating of nested groups in two directions: CombinedFor climbs from one
 * object for single queries, while Apply folds a group into state carried down a tree walk.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/object.h"
#include "engine/ui/component_lookup.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(CanvasGroup)

CanvasGroup::Combined CanvasGroup::Apply(const Combined& inherited) const {
  if (ignoreParentGroups) return {alpha, interactable, blocksRaycasts};
  return {inherited.alpha * alpha, inherited.interactable && interactable, inherited.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::Combined CanvasGroup::CombinedFor(const Object& object) {
  Combined c;
  for (const Object* o = &object; o; o = o->parent()) {
    bool stop = false;
    ui::ForEach<CanvasGroup>(*o, [&](const CanvasGroup& g) {
      if (!g.enabled()) return;
      c.alpha *= g.alpha;
      c.interactable = c.interactable && g.interactable;
      c.blocksRaycasts = c.blocksRaycasts && g.blocksRaycasts;
      stop = stop || g.ignoreParentGroups;
    });
    // Checked only after the object's own groups are all folded in. Alphas 0.5 here and 0.8 above
    // give 0.4, or 0.5 if this group ignores parents.
    if (stop) break;
  }
  return c;
}

}  // namespace engine
