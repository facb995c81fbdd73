/*
 * Tracks each pointer from frame to frame and translates its movement and buttons into handler
 * calls. BeginFrame settles layouts, then runs Process for the mouse and every touch. Process
 * hit-tests, updates hover, and then handles press, drag and release in that order. The state kept
 * in m_pointers links these steps across frames, while the event data is a snapshot that has to be
 * rebuilt when that state changes.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/canvas_walker.h"
#include "engine/ui/component_lookup.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

/// The enabled components of `o` implementing H.
template <typename H>
std::vector<H*> HandlersOn(const Object& o) {
  std::vector<H*> out;
  for (const auto& c : o.components()) {
    if (c->isDestroyed() || !c->isActiveAndEnabled()) continue;
    // A handler interface is a second base beside Component, as in Button, so reaching it from a
    // Component pointer takes a dynamic_cast.
    if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
  }
  return out;
}

/// The nearest object, from `start` up through its parents, with an H handler.
template <typename H>
Object* FindHandler(Object* start) {
  for (Object* o = start; o; o = o->parent()) {
    if (!HandlersOn<H>(*o).empty()) return o;
  }
  return nullptr;
}

/// Calls every H handler on `target` (collected first: a handler may add components).
template <typename H, typename F>
void Execute(Object* target, F&& call) {
  if (!target) return;
  for (H* h : HandlersOn<H>(*target)) call(*h);
}

/// Delivers to the nearest object with an H handler; returns that object.
template <typename H, typename F>
Object* ExecuteHierarchy(Object* start, F&& call) {
  Object* target = FindHandler<H>(start);
  Execute<H>(target, std::forward<F>(call));
  return target;
}

}  // namespace

EventSystem& EventSystem::Of(World& world) {
  auto* system = world.GetSystem<EventSystem>();
  if (!system) system = world.AddSystem(std::make_unique<EventSystem>());
  // Set at once so that raycasts work before the system's first frame.
  system->m_world = &world;
  return *system;
}

std::vector<UiHit> EventSystem::RaycastAll(Vec2 screenPosition) const {
  std::vector<UiHit> hits;
  if (!m_world) return hits;
  int depth = 0;
  for (const Canvas* canvas : Canvas::RootCanvasesInDrawOrder(*m_world)) {
    CanvasWalker::Walk(*canvas, [&](Object& o, const UiNodeState& state) {
      // Everything below a mask is clipped by it at least as much.
      if (state.clipped && !state.clip.Contains(screenPosition)) return false;
      bool inside = false;
      bool tested = false;
      ui::ForEach<Graphic>(o, [&](Graphic& g) {
        // Counts graphics that cannot be hit as well. Gaps do no harm, because only the order of
        // depths matters.
        ++depth;
        if (!g.enabled() || !g.raycastTarget || !state.group.blocksRaycasts) return;
        if (!tested) {
          // The point is taken back into the object's own units, so the test holds for scaled or
          // rotated frames. All graphics on one object share the frame, hence one inverse per
          // object at most.
          inside = state.frame.rect.Contains(ui::Apply(glm::inverse(state.frame.toScreen), screenPosition));
          tested = true;
        }
        if (inside) hits.push_back(UiHit{&o, &g, depth, canvas->sortingOrder});
      });
      // Children are visited even when this object blocks nothing, since a group further down may
      // ignore its parents and accept raycasts again.
      return true;
    });
  }
  // Canvases were walked bottom-most first and depth counts on across them.
  std::sort(hits.begin(), hits.end(), [](const UiHit& a, const UiHit& b) { return a.depth > b.depth; });
  return hits;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
  if (!m_world) return false;
  Input& input = m_world->input();
  if (pointerId == PointerEventData::kMousePointerId) return !RaycastAll(input.mousePosition()).empty();
  for (const Touch& t : input.touches()) {
    if (t.fingerId == pointerId) return !RaycastAll(t.position).empty();
  }
  return false;
}

Object* EventSystem::currentPressed(int pointerId) const {
  auto it = m_pointers.find(pointerId);
  return it == m_pointers.end() ? nullptr : it->second.press.get();
}

void EventSystem::BeginFrame(World& world) {
  m_world = &world;
  // Layout comes first, otherwise the hit tests would use rectangles from before the latest
  // changes.
  if (auto* ui = world.GetSystem<UiSystem>()) {
    ui->UpdateLayout(world);
  } else {
    LayoutRebuilder::RebuildChangedLayouts(world);
  }
  Input& input = world.input();
  // This reference stays valid while touches are added below, because std::map does not move its
  // elements.
  PointerState& mouse = m_pointers[PointerEventData::kMousePointerId];
  // An idle mouse (not moved, no button) is not hit-tested again: on phones it never moves,
  // and hover state refreshes with the next movement.
  const bool mouseIdle = mouse.hasPosition && input.mousePosition() == mouse.position && !mouse.down &&
                         !input.GetMouseButtonDown(0) && !input.GetMouseButtonUp(0);
  // A held button never counts as idle, so a press is followed until its release even if the mouse
  // stays still.
  if (!mouseIdle) {
    Process(mouse, PointerEventData::kMousePointerId, input.mousePosition(), input.GetMouseButtonDown(0),
            input.GetMouseButtonUp(0), false);
  }
  // The wheel does its own raycast, since Process may have been skipped for an idle mouse.
  if (input.mouseScrollDelta() != 0.0F) {
    const auto hits = RaycastAll(input.mousePosition());
    PointerEventData data = MakeData(mouse, PointerEventData::kMousePointerId, input.mousePosition(), Vec2(0.0F));
    data.scrollDelta = input.mouseScrollDelta();
    if (!hits.empty()) {
      data.pointerCurrentRaycast = hits.front();
      ExecuteHierarchy<IScrollHandler>(hits.front().object, [&](IScrollHandler& h) { h.OnScroll(data); });
    }
  }

  std::vector<int> seen;
  for (const Touch& t : input.touches()) {
    seen.push_back(t.fingerId);
    Process(m_pointers[t.fingerId], t.fingerId, t.position, t.phase == TouchPhase::Began, t.phase == TouchPhase::Ended,
            t.phase == TouchPhase::Canceled);
  }
  // Fingers that vanished without an end (focus loss) are cancelled; finished ones forgotten.
  for (auto it = m_pointers.begin(); it != m_pointers.end();) {
    const int id = it->first;
    if (id == PointerEventData::kMousePointerId || std::find(seen.begin(), seen.end(), id) != seen.end()) {
      // A touch that has ended is no longer down after Process, so its entry goes and a later
      // touch with the same finger id starts fresh.
      if (id != PointerEventData::kMousePointerId && !it->second.down) {
        it = m_pointers.erase(it);
      } else {
        ++it;
      }
      continue;
    }
    if (it->second.down) {
      PointerEventData data = MakeData(it->second, id, it->second.position, Vec2(0.0F));
      // Cancelling sends pointer-up and any end-drag but no click; the null hover after it sends
      // the exit.
      Release(it->second, data, true);
      UpdateEnter(it->second, data, nullptr);
    }
    it = m_pointers.erase(it);
  }
}

PointerEventData EventSystem::MakeData(const PointerState& s, int id, Vec2 position, Vec2 delta) {
  PointerEventData d;
  d.pointerId = id;
  d.position = position;
  d.delta = delta;
  d.pressPosition = s.pressPosition;
  d.pointerPress = s.press.get();
  d.rawPointerPress = s.rawPress.get();
  d.pointerDrag = s.drag.get();
  d.pointerEnter = s.enter.get();
  d.pointerPressRaycast = s.pressHit;
  d.dragging = s.dragging;
  d.eligibleForClick = s.eligibleForClick;
  return d;
}

void EventSystem::Process(PointerState& s, int id, Vec2 position, bool pressed, bool released, bool canceled) {
  // The first sample has nothing to compare with, so it reports no movement instead of a jump from
  // the origin.
  const Vec2 delta = s.hasPosition ? position - s.position : Vec2(0.0F);
  s.position = position;
  s.hasPosition = true;
  const auto hits = RaycastAll(position);
  const UiHit top = hits.empty() ? UiHit{} : hits.front();

  PointerEventData data = MakeData(s, id, position, delta);
  data.pointerCurrentRaycast = top;

  // A finger is only over something while it touches; the mouse hovers.
  if (id == PointerEventData::kMousePointerId || pressed || s.down) UpdateEnter(s, data, top.object);
  // Press and release are tested separately, so a tap that begins and ends within one frame still
  // gets both, in order.
  if (pressed && !s.down) Press(s, data, top);

  if (s.down && s.drag) {
    bool began = false;
    // Measured from the press point, not from the last frame, so slow movement adds up. A press at
    // (100, 100) that reaches (106, 108) is exactly 10 pixels away and starts the drag.
    if (!s.dragging && glm::length(position - s.pressPosition) >= kDragThreshold) {
      data = MakeData(s, id, position, delta);
      data.pointerCurrentRaycast = top;
      Execute<IBeginDragHandler>(s.drag.get(), [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
      // Set after the call, so OnBeginDrag sees dragging as false and the OnDrag that follows sees
      // it as true.
      s.dragging = true;
      began = true;
      // When one object takes both press and drag, the press is kept and a release over it can
      // still click.
      if (s.press.get() != s.drag.get()) {
        Execute<IPointerUpHandler>(s.press.get(), [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
        s.eligibleForClick = false;
        s.press.Reset();
        s.rawPress.Reset();
      }
    }
    if (s.dragging && (began || delta != Vec2(0.0F))) {
      // Rebuilt because starting the drag may have changed the dragging flag and cleared the
      // press.
      data = MakeData(s, id, position, delta);
      data.pointerCurrentRaycast = top;
      Execute<IDragHandler>(s.drag.get(), [&](IDragHandler& h) { h.OnDrag(data); });
    }
  }

  if ((released || canceled) && s.down) {
    data = MakeData(s, id, position, delta);
    data.pointerCurrentRaycast = top;
    Release(s, data, canceled);
    // A lifted finger hovers over nothing, whereas the mouse stays over its element.
    if (id != PointerEventData::kMousePointerId) UpdateEnter(s, data, nullptr);
  }
}

void EventSystem::Press(PointerState& s, PointerEventData& data, const UiHit& hit) {
  s.down = true;
  s.dragging = false;
  s.eligibleForClick = true;
  s.pressPosition = data.position;
  s.pressHit = hit;
  s.rawPress.Reset(hit.object);
  // The event data was built before this press, so the new values are copied in by hand for the
  // handlers.
  data.pressPosition = data.position;
  data.pointerPressRaycast = hit;
  data.rawPointerPress = hit.object;
  data.eligibleForClick = true;

  Object* press =
      ExecuteHierarchy<IPointerDownHandler>(hit.object, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (!press) press = FindHandler<IPointerClickHandler>(hit.object);
  s.press.Reset(press);
  // Searched separately from the press target, so a button can take the press while a scroll view
  // above it takes the drag.
  s.drag.Reset(FindHandler<IDragHandler>(hit.object));
}

void EventSystem::Release(PointerState& s, PointerEventData& data, bool canceled) {
  Object* press = s.press.get();
  Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
  Object* clickTarget = FindHandler<IPointerClickHandler>(data.pointerCurrentRaycast.object);
  // The release must find the pressed object itself as the nearest click handler. A press taken by
  // an object without one never clicks, even if a parent has one.
  if (!canceled && press && s.eligibleForClick && press == clickTarget) {
    Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
  }
  if (s.dragging) Execute<IEndDragHandler>(s.drag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(data); });
  // State is cleared only after the callbacks, which can therefore still query currentPressed.
  s.down = false;
  s.dragging = false;
  s.eligibleForClick = false;
  s.press.Reset();
  s.rawPress.Reset();
  s.drag.Reset();
}

void EventSystem::UpdateEnter(PointerState& s, PointerEventData& data, Object* over) {
  Object* old = s.enter.get();
  if (old == over) return;
  // Recorded before the early return below, so the next comparison starts from the object now
  // under the pointer.
  s.enter.Reset(over);
  // Moving between the parts of one element (a button's label and its background) is not
  // leaving it: only the handlers that change hear about it.
  Object* exitTarget = FindHandler<IPointerExitHandler>(old);
  Object* enterTarget = FindHandler<IPointerEnterHandler>(over);
  if (exitTarget == enterTarget) return;
  // Both the exit and the enter call see the new object here, or null when the pointer left
  // everything.
  data.pointerEnter = over;
  Execute<IPointerExitHandler>(exitTarget, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
  Execute<IPointerEnterHandler>(enterTarget, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
}

}  // namespace engine
