/*
 * Carries frame, group state and clip down a canvas tree and hands them to a visitor at each
 * active object. Walk seeds the state from the root canvas and Visit recurses with its own copy,
 * so siblings never affect each other.
 */
#include "engine/ui/canvas_walker.h"

#include "engine/core/object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_lookup.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {

namespace {

void Visit(Object& o, const UiNodeState& inherited, bool isRoot, const CanvasWalker::Visitor& visitor) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  UiNodeState state = inherited;
  if (!isRoot) {
    if (const auto* nested = ui::Find<Canvas>(o); nested && !nested->enabled()) return;
    // The root keeps the frame Walk gave it. An object without a RectTransform passes on its
    // parent's frame unchanged.
    if (const auto* rt = ui::Find<RectTransform>(o)) state.frame = rt->ComputeFrame(inherited.frame);
  }
  ui::ForEach<CanvasGroup>(o, [&state](const CanvasGroup& g) {
    if (g.enabled()) state.group = g.Apply(state.group);
  });
  if (!visitor(o, state)) return;
  if (o.childCount() == 0) return;
  // Applied after the visitor ran, so a mask clips its children but not the graphics on its own
  // object.
  if (const auto* mask = ui::Find<RectMask2D>(o); mask && mask->enabled()) {
    const Rect bounds = ui::Bounds(ui::Corners(state.frame));
    state.clip = state.clipped ? ui::Intersect(state.clip, bounds) : bounds;
    state.clipped = true;
  }
  // Index-based: a visitor may not add children, but reading the count each time is cheap.
  for (size_t i = 0; i < o.childCount(); ++i) Visit(*o.GetChild(i), state, false, visitor);
}

}  // namespace

void CanvasWalker::Walk(const Canvas& rootCanvas, const Visitor& visitor) {
  UiNodeState root;
  root.frame = rootCanvas.RootFrame();
  root.pixelsPerUnit = rootCanvas.scaleFactor();
  Visit(rootCanvas.object(), root, true, visitor);
}

}  // namespace engine
