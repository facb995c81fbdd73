/*
 * Turns the canvases of a world into draw lists, after making sure that their layout is current.
 * Layout runs at the start of the frame and again in Render, which then queues one list per root
 * canvas. BuildDrawList walks a canvas and lets its graphics append their own items.
 */
#include "engine/ui/ui_system.h"

#include "engine/core/draw_queue.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walker.h"
#include "engine/ui/component_lookup.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"

namespace engine {

void UiSystem::BeginFrame(World& world) {
  UpdateLayout(world);
}

void UiSystem::UpdateLayout(World& world) {
  // The first caller in a frame does the work and later ones return. The initial value, the
  // largest uint64_t, matches no real frame number, so frame 0 is not skipped.
  if (m_layoutFrame == world.time().frameCount) return;
  m_layoutFrame = world.time().frameCount;
  LayoutRebuilder::RebuildChangedLayouts(world);
}

void UiSystem::Render(World& world) {
  auto* queue = world.GetSystem<DrawQueue>();
  if (!queue) return;
  // Components may have changed the hierarchy during Update: lay out again before drawing
  // (cheap when nothing changed).
  LayoutRebuilder::RebuildChangedLayouts(world);
  for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder(world)) queue->canvases.push_back(BuildDrawList(*canvas));
}

UiDrawList UiSystem::BuildDrawList(const Canvas& canvas) {
  UiDrawList list;
  list.sortingOrder = canvas.sortingOrder;
  CanvasWalker::Walk(canvas, [&list](Object& o, const UiNodeState& state) {
    // Returning true goes on to the children, so a plain container does not hide what it holds.
    if (!ui::Find<Graphic>(o)) return true;
    const auto c = ui::Corners(state.frame);
    if (state.clipped && !ui::Overlaps(ui::Bounds(c), state.clip)) return true;
    // Draw items list corners counter-clockwise from the lower-left.
    const std::array<Vec2, 4> corners = {c[0], c[3], c[2], c[1]};
    ui::ForEach<Graphic>(o, [&](const Graphic& g) {
      if (!g.enabled()) return;
      const Color color = g.EffectiveColor(state.group.alpha);
      if (color.a <= 0.0F) return;
      // A graphic may append no items or several; remembering the old size lets the loop stamp the
      // clip on just the new ones.
      const size_t first = list.items.size();
      g.AppendDrawItems(corners, color, state.pixelsPerUnit, list.items);
      for (size_t i = first; i < list.items.size(); ++i) {
        list.items[i].clipped = state.clipped;
        list.items[i].clip = state.clip;
      }
    });
    return true;
  });
  return list;
}

}  // namespace engine
