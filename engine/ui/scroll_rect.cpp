/*
 * Moves a content rectangle within a viewport in answer to drags, the wheel and calls from code,
 * and glides or springs it in LateUpdate. Positions are compared in the viewport's local space:
 * ViewBounds and ContentBounds feed CalculateOffset, whose result is the move that brings the
 * content back to an edge, and MoveContent converts a move into the content's anchoredPosition.
 * While a drag lasts, LateUpdate measures the velocity from the content's actual movement; after
 * the release it spends that velocity.
 */
#include "engine/ui/scroll_rect.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/component_lookup.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(ScrollRect)

namespace {

/// How far an elastic edge follows a pull of `overStretch`: less and less the further it
/// goes, never more than the view's size.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0.0F) return 0.0F;
  // A pull of 100 in a view of 400 gives 1 - 1 / 1.1375, about 0.121, so the edge follows by some
  // 48 units.
  return (1.0F - 1.0F / (std::fabs(overStretch) * 0.55F / viewSize + 1.0F)) * viewSize *
         (overStretch < 0.0F ? -1.0F : 1.0F);
}

}  // namespace

RectTransform* ScrollRect::Viewport() const {
  if (RectTransform* v = viewport.get()) return v;
  return ui::Find<RectTransform>(object());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const RectTransform* vp = Viewport();
  if (!vp) return {};
  const Rect r = vp->rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  const RectTransform* vp = Viewport();
  const RectTransform* c = content.get();
  if (!vp || !c) return {};
  const UiMatrix toViewport = glm::inverse(RectTransform::FrameOf(vp->object()).toScreen);
  // Starts inside out, so the first corner replaces both ends.
  Bounds b{Vec2(1e30F), Vec2(-1e30F)};
  for (const Vec2& corner : c->GetWorldCorners()) {
    const Vec2 p = ui::Apply(toViewport, corner);
    b.min = glm::min(b.min, p);
    b.max = glm::max(b.max, p);
  }
  // Content smaller than the view behaves as if it filled it, growing about its pivot, so
  // that it rests where its pivot puts it instead of sliding freely.
  const Vec2 excess = ViewBounds().size() - b.size();
  for (int a = 0; a < 2; ++a) {
    if (excess[a] > 0.0F) {
      // With a view of 400, content of 300 and a pivot of 1, min drops by 100 and max stays.
      b.min[a] -= excess[a] * c->pivot[a];
      b.max[a] += excess[a] * (1.0F - c->pivot[a]);
    }
  }
  return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset(0.0F);
  if (movementType == MovementType::Unrestricted) return offset;
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  const bool enabled[2] = {horizontal, vertical};
  for (int a = 0; a < 2; ++a) {
    if (!enabled[a]) continue;
    const float minOffset = view.min[a] - (c.min[a] + delta[a]);
    const float maxOffset = view.max[a] - (c.max[a] + delta[a]);
    // A negative minOffset is a gap at the left or bottom edge, a positive maxOffset one at the
    // right or top. ContentBounds is at least as large as the view, so both can't occur together
    // beyond rounding, which the tolerance absorbs.
    if (minOffset < -0.001F) {
      offset[a] = minOffset;
    } else if (maxOffset > 0.001F) {
      offset[a] = maxOffset;
    }
  }
  return offset;
}

void ScrollRect::MoveContent(Vec2 viewportDelta) {
  RectTransform* c = content.get();
  const RectTransform* vp = Viewport();
  if (!c || !vp) return;
  if (!horizontal) viewportDelta.x = 0.0F;
  if (!vertical) viewportDelta.y = 0.0F;
  if (viewportDelta == Vec2(0.0F)) return;
  // The content's anchoredPosition lives in its parent's space, which is the viewport's
  // in the usual setup; map the vector through screen space to allow any other.
  const UiMatrix viewportToParent =
      glm::inverse(RectTransform::ParentFrameOf(c->object()).toScreen) * RectTransform::FrameOf(vp->object()).toScreen;
  // The zero third component keeps translation out: this is a displacement, not a point.
  c->anchoredPosition += Vec2(viewportToParent * Vec3(viewportDelta, 0.0F));
}

Vec2 ScrollRect::normalizedPosition() const {
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  Vec2 n(0.0F);
  for (int a = 0; a < 2; ++a) {
    const float hidden = c.size()[a] - view.size()[a];
    if (hidden <= 0.001F) {
      // With nothing hidden there is no range to divide by, so the result is 0, or 1 once the
      // content has moved towards the left or bottom.
      n[a] = view.min[a] > c.min[a] + 0.001F ? 1.0F : 0.0F;
    } else {
      n[a] = (view.min[a] - c.min[a]) / hidden;
    }
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 value) {
  const Bounds view = ViewBounds();
  const Bounds c = ContentBounds();
  Vec2 delta(0.0F);
  for (int a = 0; a < 2; ++a) {
    const float hidden = c.size()[a] - view.size()[a];
    // Solves normalizedPosition's formula for the content's min: with 600 hidden, 0.25 puts it 150
    // below the view's min.
    if (hidden > 0.0F) delta[a] = (view.min[a] - value[a] * hidden) - c.min[a];
  }
  // Setting from code scrolls on either axis, whatever the drag axes are.
  const bool h = horizontal;
  const bool v = vertical;
  horizontal = vertical = true;
  MoveContent(delta);
  // Restored before NotifyIfMoved, so that listeners see the configured axes.
  horizontal = h;
  vertical = v;
  m_velocity = Vec2(0.0F);
  NotifyIfMoved();
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  SetNormalizedPosition({value, normalizedPosition().y});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  SetNormalizedPosition({normalizedPosition().x, value});
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  const RectTransform* vp = Viewport();
  if (!vp || !content || !isActiveAndEnabled()) return;
  m_dragging = true;
  m_velocity = Vec2(0.0F);
  m_pointerStart = vp->ScreenToLocal(eventData.position);
  m_contentStart = ContentBounds().min;
  m_prevContentPosition = m_contentStart;
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  const RectTransform* vp = Viewport();
  if (!m_dragging || !vp || !content) return;
  const Vec2 current = ContentBounds().min;
  // Measured from the start of the drag rather than the last event, so corrections made on earlier
  // events don't build up.
  Vec2 target = m_contentStart + (vp->ScreenToLocal(eventData.position) - m_pointerStart);
  const Vec2 offset = CalculateOffset(target - current);
  if (movementType == MovementType::Clamped) {
    target += offset;
  } else if (movementType == MovementType::Elastic) {
    const Vec2 viewSize = ViewBounds().size();
    for (int a = 0; a < 2; ++a) {
      // The offset alone would return the target to the edge; taking off the rubber part leaves a
      // damped overshoot. At 100 past the edge of a 400 view, the content ends about 48 past it.
      if (offset[a] != 0.0F) target[a] += offset[a] - RubberDelta(offset[a], viewSize[a]);
    }
  }
  MoveContent(target - current);
  NotifyIfMoved();
}

void ScrollRect::OnEndDrag(const PointerEventData& /*eventData*/) {
  // The velocity stays as LateUpdate last measured it, and the glide starts from it.
  m_dragging = false;
}

void ScrollRect::OnScroll(const PointerEventData& eventData) {
  if (!isActiveAndEnabled() || !content || m_dragging) return;
  const float amount = -eventData.scrollDelta * scrollSensitivity;
  Vec2 delta = vertical ? Vec2(0.0F, amount) : Vec2(-amount, 0.0F);
  // Elastic content stops hard at the edge here too; only drags and glides can carry it past.
  if (movementType != MovementType::Unrestricted) delta += CalculateOffset(delta);
  m_velocity = Vec2(0.0F);
  MoveContent(delta);
  NotifyIfMoved();
}

void ScrollRect::OnDisable() {
  m_dragging = false;
  m_velocity = Vec2(0.0F);
}

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = world().time().unscaledDeltaTime;
  if (!m_dragging && dt > 0.0F) {
    const Vec2 offset = CalculateOffset(Vec2(0.0F));
    Vec2 move(0.0F);
    for (int a = 0; a < 2; ++a) {
      if (movementType == MovementType::Elastic && offset[a] != 0.0F) {
        // Spring back: close most of the gap within `elasticity` seconds.
        const float k = elasticity > 0.0F ? std::min(1.0F, dt / elasticity) : 1.0F;
        // A fixed fraction of the gap would never quite close it, so the last half unit is taken
        // in one step.
        move[a] = std::fabs(offset[a]) < 0.5F ? offset[a] : offset[a] * k;
        m_velocity[a] = 0.0F;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135, 13.5% of
        // the speed is left after one second. The cutoff below ends the glide, which would
        // otherwise only approach zero.
        m_velocity[a] *= std::pow(decelerationRate, dt);
        if (std::fabs(m_velocity[a]) < 1.0F) m_velocity[a] = 0.0F;
        move[a] = m_velocity[a] * dt;
      } else {
        m_velocity[a] = 0.0F;
      }
    }
    if (movementType == MovementType::Clamped) {
      // Tests the move before it is applied, so the content isn't placed past the edge even for
      // one frame.
      const Vec2 clamp = CalculateOffset(move);
      for (int a = 0; a < 2; ++a) {
        if (clamp[a] != 0.0F) m_velocity[a] = 0.0F;  // hitting an edge stops the glide
      }
      move += clamp;
    }
    MoveContent(move);
  }
  const Vec2 now = ContentBounds().min;
  if (m_dragging && inertia && dt > 0.0F) {
    const Vec2 speed = (now - m_prevContentPosition) / dt;
    // Blends in the new speed by dt * 10, a fifth at 0.02 s, which smooths uneven pointer steps.
    // Holding the pointer still before the release lets the velocity fade.
    m_velocity = glm::mix(m_velocity, speed, std::min(1.0F, dt * 10.0F));
  }
  m_prevContentPosition = now;
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  const Vec2 n = normalizedPosition();
  if (n == m_lastPosition) return;
  // Stored before the event is raised, so a listener that moves the content again is compared with
  // this position and not the older one.
  m_lastPosition = n;
  onValueChanged.Invoke(n);
}

}  // namespace engine
