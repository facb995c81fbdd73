#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class RenderMode {
  ScreenSpaceOverlay,  // drawn over everything in screen pixels
  ScreenSpaceCamera,   // placed in front of a camera; laid out and drawn like an overlay
};

/// The root of a UI tree. A root canvas (one with no canvas above it) spans the whole
/// screen divided by its CanvasScaler's scale factor; its descendants are laid out in those
/// canvas units and drawn as one UiDrawList ordered by sortingOrder (higher on top).
///
/// Camera mode keeps its camera reference for code that projects into it, but is laid out
/// and drawn exactly like an overlay: every camera canvas in this game covers the screen
/// and is drawn after the 3D pass.
///
/// A canvas below another canvas is a plain rectangle of its parent canvas; disabling it
/// hides its subtree (no drawing, no hits).
class Canvas final : public Component {
  DEFUSE_COMPONENT(Canvas)
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  Ref<Object> worldCamera;
  float planeDistance = 100.0F;
  int sortingOrder = 0;

  template <typename T>
  static void DescribeFields(T& t) {
    t("renderMode", &Canvas::renderMode)("worldCamera", &Canvas::worldCamera)("planeDistance", &Canvas::planeDistance)(
        "sortingOrder", &Canvas::sortingOrder);
  }

  ~Canvas() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// True when no ancestor holds a canvas.
  [[nodiscard]] bool isRootCanvas() const;
  /// Screen pixels per canvas unit (from the CanvasScaler; 1 without one).
  [[nodiscard]] float scaleFactor() const;
  /// The root frame: the screen in canvas units, pivot at its centre.
  [[nodiscard]] RectFrame RootFrame() const;

  /// Every enabled canvas on active live objects of `world`, in the order they were enabled.
  static std::vector<Canvas*> EnabledCanvases(const World& world);
  /// The root canvases of `world`, sorted by sortingOrder (stable: ties keep enable order).
  static std::vector<Canvas*> RootCanvasesInDrawOrder(const World& world);
};

}  // namespace engine

DEFUSE_ENUM_NAMES(engine::RenderMode, {"ScreenSpaceOverlay", engine::RenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", engine::RenderMode::ScreenSpaceCamera});
