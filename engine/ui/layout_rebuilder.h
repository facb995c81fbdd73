#pragma once

namespace engine {

class Object;
class RectTransform;
class World;

/// When layouts are recomputed. Layout groups and size fitters are not re-run every
/// frame; a layout is rebuilt when
///  - code marks it (MarkLayoutForRebuild), or
///  - the rebuilder notices a change: once per frame, before pointer hit tests and drawing,
///    it computes for every active group and fitter a key over its own rectangle size, its
///    settings and, for each child, identity, active flag, size and offered layout sizes.
///    Adding, removing, activating or deactivating a child, or a text changing length,
///    therefore rebuilds the parent's layout in the next frame's layout pass.
/// A rebuild runs from the top-most layout controller above the changed one so that nested
/// groups see their final sizes.
class LayoutRebuilder {
 public:
  /// Rebuilds this element's layout in the next layout pass.
  static void MarkLayoutForRebuild(RectTransform& rect);
  /// Rebuilds the layout of this element's subtree now (then reading positions is exact).
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  /// The per-frame pass over every root canvas of the world.
  static void RebuildChangedLayouts(World& world);
  /// Runs fitters and groups below `root` top-down (root included).
  static void RebuildSubtree(Object& root);
};

}  // namespace engine
