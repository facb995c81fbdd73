/*
 * Turns anchors, pivot, offsets and the object's turn and scale into a frame: a local rectangle
 * and a matrix to screen pixels. A query walks up the parents to a root canvas or the screen and
 * composes the frames on the way back. No frame is stored here, so a change to a parent shows in
 * the next query. The setters run the same formulas backwards and write only the placement fields.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_lookup.h"

namespace engine {

DEFUSE_COMPONENT_TYPE(RectTransform)

namespace ui {

UiMatrix Translate(Vec2 t) {
  UiMatrix m(1.0F);
  // The matrix is indexed by column, and the third column holds the offset.
  m[2] = Vec3(t, 1.0F);
  return m;
}

UiMatrix Scale(Vec2 s) {
  UiMatrix m(1.0F);
  m[0][0] = s.x;
  m[1][1] = s.y;
  return m;
}

UiMatrix RotateDegrees(float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r);
  const float s = std::sin(r);
  UiMatrix m(1.0F);
  // The columns are where the X and Y axes end up. With y up, positive angles turn
  // counter-clockwise.
  m[0] = Vec3(c, s, 0.0F);
  m[1] = Vec3(-s, c, 0.0F);
  return m;
}

std::array<Vec2, 4> Corners(const RectFrame& f) {
  const Rect& r = f.rect;
  return {Apply(f.toScreen, {r.x, r.y}), Apply(f.toScreen, {r.x, r.y + r.height}),
          Apply(f.toScreen, {r.x + r.width, r.y + r.height}), Apply(f.toScreen, {r.x + r.width, r.y})};
}

// Needed for turned rectangles, whose lower-left corner need not be the lowest or the leftmost
// point.
Rect Bounds(const std::array<Vec2, 4>& c) {
  Vec2 lo = c[0];
  Vec2 hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x);
  const float y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  // Without the clamp, rectangles that do not meet would get negative sizes: spans 0 to 10 and 20
  // to 30 give -10, which becomes 0.
  return {x0, y0, std::max(0.0F, x1 - x0), std::max(0.0F, y1 - y0)};
}

// Touching edges count as an overlap, although Intersect gives such a pair a zero width or height.
bool Overlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace ui

// With a parent rectangle of 1080x1920 at the origin, all anchors and pivots at 0.5 and a
// sizeDelta of 200x100, the pivot lands on (540, 960) and the rectangle is (-100, -50, 200, 100).
RectFrame RectTransform::ComputeFrame(const RectFrame& parent) const {
  const Vec2 parentMin(parent.rect.x, parent.rect.y);
  const Vec2 parentSize(parent.rect.width, parent.rect.height);
  const Vec2 aMin = parentMin + anchorMin * parentSize;
  const Vec2 aMax = parentMin + anchorMax * parentSize;
  const Vec2 size = (aMax - aMin) + sizeDelta;
  const Vec2 pivotPos = glm::mix(aMin, aMax, pivot) + anchoredPosition;

  // The order is move, turn, scale from left to right, so a point is scaled first and both scale
  // and turn act around the pivot.
  UiMatrix local = ui::Translate(pivotPos);
  const Transform& t = transform();
  const Quat q = t.localRotation();
  if (q != Quat(1.0F, 0.0F, 0.0F, 0.0F)) {
    // Only the turn about Z matters on a flat canvas: read it from where X ends up.
    const Vec3 x = q * Vec3(1.0F, 0.0F, 0.0F);
    local = local * ui::RotateDegrees(glm::degrees(std::atan2(x.y, x.x)));
  }
  const Vec3 s = t.localScale();
  if (s.x != 1.0F || s.y != 1.0F) local = local * ui::Scale(Vec2(s));

  RectFrame f;
  f.toScreen = parent.toScreen * local;
  // The size stays unscaled because the scale lives in the matrix. rect() therefore does not
  // change with localScale.
  f.rect = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
  return f;
}

RectFrame RectTransform::FrameOf(const Object& object) {
  // Tested before the RectTransform, so one on a root canvas object has no influence. This also
  // ends the walk up the parents.
  if (auto* canvas = ui::Find<Canvas>(object); canvas && canvas->isRootCanvas()) return canvas->RootFrame();
  const RectFrame parent = ParentFrameOf(object);
  if (auto* rt = ui::Find<RectTransform>(object)) return rt->ComputeFrame(parent);
  return parent;
}

RectFrame RectTransform::ParentFrameOf(const Object& object) {
  if (const Object* p = object.parent()) return FrameOf(*p);
  const Screen& screen = object.world().screen();
  // The matrix stays the identity: without a parent, local units are screen pixels.
  RectFrame f;
  f.rect = {0.0F, 0.0F, static_cast<float>(screen.width), static_cast<float>(screen.height)};
  return f;
}

Rect RectTransform::rect() const {
  return FrameOf(object()).rect;
}

std::array<Vec2, 4> RectTransform::GetWorldCorners() const {
  return ui::Corners(FrameOf(object()));
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  const auto c = GetWorldCorners();
  std::copy(c.begin(), c.end(), out);
}

Vec2 RectTransform::screenPosition() const {
  return ui::Apply(FrameOf(object()).toScreen, Vec2(0.0F));
}

// Works in the parent's space, where the pivot is the anchor point plus anchoredPosition. The
// element's own turn and scale do not matter, as they leave the pivot in place. The parent's
// matrix must be invertible, so no scale above may be zero.
void RectTransform::SetScreenPosition(Vec2 screenPoint) {
  const RectFrame parent = ParentFrameOf(object());
  const Vec2 local = ui::Apply(glm::inverse(parent.toScreen), screenPoint);
  const Vec2 parentMin(parent.rect.x, parent.rect.y);
  const Vec2 parentSize(parent.rect.width, parent.rect.height);
  const Vec2 anchorPoint = parentMin + glm::mix(anchorMin, anchorMax, pivot) * parentSize;
  anchoredPosition = local - anchorPoint;
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
  return ui::Apply(glm::inverse(FrameOf(object()).toScreen), screenPoint);
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  const RectFrame f = FrameOf(object());
  return f.rect.Contains(ui::Apply(glm::inverse(f.toScreen), screenPoint));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int a = static_cast<int>(axis);
  const RectFrame parent = ParentFrameOf(object());
  const float parentSize = a == 0 ? parent.rect.width : parent.rect.height;
  // Solves the size formula for sizeDelta. With anchors apart the result holds for the parent's
  // present size only; the element still stretches when the parent does.
  sizeDelta[a] = size - parentSize * (anchorMax[a] - anchorMin[a]);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int a = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool fromEnd = edge == Edge::Top || edge == Edge::Right;
  const float anchor = fromEnd ? 1.0F : 0.0F;
  anchorMin[a] = anchor;
  anchorMax[a] = anchor;
  sizeDelta[a] = size;
  // The offset runs from the edge to the pivot. For Top with inset 10, size 40 and pivot 0.5 it is
  // -10 - 20 = -30; for Left with the same numbers it is 10 + 20 = 30.
  anchoredPosition[a] = fromEnd ? -inset - size * (1.0F - pivot[a]) : inset + size * pivot[a];
}

}  // namespace engine
