#pragma once

#include "engine/core/world.h"

namespace engine {

class Canvas;
struct UiDrawList;

/// The UI's share of the frame: brings layouts up to date at the start of the frame and,
/// when the world has a DrawQueue (not in headless runs), appends one UiDrawList per root
/// canvas in its Render, canvases in sortingOrder, items in hierarchy order with colours
/// multiplied by their canvas groups' alpha. Add it before the renderer so that the lists
/// are there when the renderer draws.
class UiSystem : public WorldSystem {
 public:
  void BeginFrame(World& world) override;
  void Render(World& world) override;

  /// Brings layouts up to date once per frame (the event system calls it too).
  void UpdateLayout(World& world);
  /// The draw list of one root canvas.
  static UiDrawList BuildDrawList(const Canvas& canvas);

 private:
  uint64_t m_layoutFrame = ~0ULL;
};

}  // namespace engine
