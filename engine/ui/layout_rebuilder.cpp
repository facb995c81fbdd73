/*
 * Finds the layout groups and size fitters whose inputs have changed and lays them out again, each
 * affected tree from its outermost group down. A controller is stale when it is marked dirty or
 * when a freshly computed key differs from the one stored on it after its last layout. The
 * per-frame pass computes keys first, reduces the stale controllers to a set of roots, and only
 * then changes rectangles.
 */
#include "engine/ui/layout_rebuilder.h"

#include <algorithm>
#include <cstring>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/component_lookup.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

LayoutGroup* GroupOf(const Object& o) {
  auto* g = ui::Find<LayoutGroup>(o);
  return g && g->enabled() ? g : nullptr;
}

ContentSizeFitter* FitterOf(const Object& o) {
  auto* f = ui::Find<ContentSizeFitter>(o);
  return f && f->enabled() ? f : nullptr;
}

bool IsController(const Object& o) {
  return GroupOf(o) || FitterOf(o);
}

/// The top of the chain of layout groups that `o`'s layout feeds into: a group's sizes
/// depend on its children, so a change below must be laid out from the outermost group.
Object* LayoutRoot(Object& o) {
  Object* start = &o;
  while (start && !IsController(*start)) start = start->parent();
  if (!start) return nullptr;
  // Only an unbroken chain of enabled groups is climbed. A plain object or a parent with just a
  // fitter ends it, so a cell in a row in a list yields the list.
  Object* root = start;
  while (root->parent() && GroupOf(*root->parent())) root = root->parent();
  return root;
}

/// Mixes whole words: the key is rebuilt for every group every frame, so it must be cheap.
struct Hasher {
  uint64_t h = 0x9E3779B97F4A7C15ULL;
  void Word(uint64_t w) {
    h = (h ^ w) * 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 31;
  }
  // Hashes the bit pattern, so any change of value counts, however small, and 0.0 and -0.0 differ.
  void Float(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    Word(bits);
  }
  void Vec(Vec2 v) {
    Float(v.x);
    Float(v.y);
  }
};

// Order matters, so swapping two children changes the key. The positions of the group and its
// children are left out: moving them triggers nothing.
uint64_t Signature(const Object& o) {
  Hasher h;
  if (const auto* rt = ui::Find<RectTransform>(o)) {
    const Rect r = rt->rect();
    h.Float(r.width);
    h.Float(r.height);
  }
  for (size_t i = 0; i < o.childCount(); ++i) {
    const Object* child = o.GetChild(i);
    const bool active = child->activeSelf();
    // Object addresses are aligned, which leaves the low bit free for the active flag.
    h.Word(reinterpret_cast<uintptr_t>(child) ^ (active ? 1U : 0U));
    if (!active) continue;
    if (const auto* crt = ui::Find<RectTransform>(*child)) {
      h.Vec(crt->anchorMin);
      h.Vec(crt->anchorMax);
      h.Vec(crt->sizeDelta);
      h.Vec(crt->pivot);
    }
    for (int axis = 0; axis < 2; ++axis) {
      const LayoutSizes s = LayoutGroup::SizesOf(*child, axis);
      h.Float(s.min);
      h.Float(s.preferred);
      h.Float(s.flexible);
    }
  }
  return h.h;
}

void StoreSignature(Object& o, uint64_t sig) {
  if (auto* g = GroupOf(o)) {
    g->layoutSignature = sig;
    g->layoutDirty = false;
  }
  if (auto* f = FitterOf(o)) {
    f->layoutSignature = sig;
    f->layoutDirty = false;
  }
}

bool NeedsRebuild(const Object& o, uint64_t sig) {
  const auto* g = GroupOf(o);
  const auto* f = FitterOf(o);
  return (g && (g->layoutDirty || g->layoutSignature != sig)) || (f && (f->layoutDirty || f->layoutSignature != sig));
}

}  // namespace

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rect) {
  Object* root = LayoutRoot(rect.object());
  if (!root) return;
  // Flagging the root is enough, because its rebuild visits everything below it.
  if (auto* g = GroupOf(*root)) g->layoutDirty = true;
  if (auto* f = FitterOf(*root)) f->layoutDirty = true;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  RebuildSubtree(rect.object());
}

void LayoutRebuilder::RebuildSubtree(Object& root) {
  root.Visit(false, [](const Object& visited) {
    auto& o = const_cast<Object&>(visited);  // Visit hands out const objects; layout writes their rects
    // The fitter goes first: it may resize the rectangle in which the group then places its
    // children.
    if (auto* f = FitterOf(o)) f->SetLayout();
    if (auto* g = GroupOf(o)) g->SetLayout();
    // Taken after both have run, so the sizes they just wrote are part of the stored key and do
    // not look like a change later.
    if (IsController(o)) StoreSignature(o, Signature(o));
    return true;
  });
}

void LayoutRebuilder::RebuildChangedLayouts(World& world) {
  std::vector<Object*> controllers;
  for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder(world)) {
    canvas->object().Visit(false, [&](const Object& o) {
      if (IsController(o)) controllers.push_back(const_cast<Object*>(&o));
      return true;
    });
  }
  std::vector<Object*> roots;
  for (Object* o : controllers) {
    if (!NeedsRebuild(*o, Signature(*o))) continue;
    Object* root = LayoutRoot(*o);
    // Two stale rows of one list share a root, which must be laid out only once.
    if (root && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
  }
  // A root inside another root's subtree is laid out by that one.
  for (Object* root : roots) {
    const bool nested = std::any_of(roots.begin(), roots.end(),
                                    [root](const Object* other) { return other != root && root->IsChildOf(*other); });
    if (!nested) RebuildSubtree(*root);
  }
}

}  // namespace engine
