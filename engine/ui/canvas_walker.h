#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Canvas;
class Graphic;

/// What an element inherits while a canvas tree is walked.
struct UiNodeState {
  RectFrame frame;
  CanvasGroup::Combined group;
  bool clipped = false;
  /// Screen-pixel clip rectangle when `clipped`.
  Rect clip;
  /// Screen pixels per canvas unit of the root canvas.
  float pixelsPerUnit = 1.0F;
};

/// Walks a root canvas depth-first in drawing order (an object before its children,
/// siblings in order), active objects only, and computes for each object its frame, the
/// combined canvas-group state and the clip rectangle of the masks above it. Subtrees of
/// disabled nested canvases are skipped. Drawing and hit tests share this walk so they
/// always agree on where things are.
class CanvasWalker {
 public:
  /// The visitor returns false to skip the object's children.
  using Visitor = std::function<bool(Object& object, const UiNodeState& state)>;
  static void Walk(const Canvas& rootCanvas, const Visitor& visitor);
};

}  // namespace engine
