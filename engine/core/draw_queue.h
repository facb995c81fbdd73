#pragma once
// What components hand to the renderer each frame without linking against it. The
// renderer adds a DrawQueue system to the world; UI canvases and particle systems fill it
// during the frame (look it up with world.GetSystem<DrawQueue>(); absent when headless)
// and the renderer draws and clears it. Meshes, lights, cameras and 3D text are the
// renderer's own components and need no queue.

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace engine {

enum class ImageFill { None, Horizontal, Vertical, Radial360 };

/// Text anchoring inside its rectangle (row-major from the upper left).
enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

}  // namespace engine

// Content names, beside the enums so that every field table sees them.
DEFUSE_ENUM_NAMES(engine::TextAnchor, {"UpperLeft", engine::TextAnchor::UpperLeft},
                  {"UpperCenter", engine::TextAnchor::UpperCenter}, {"UpperRight", engine::TextAnchor::UpperRight},
                  {"MiddleLeft", engine::TextAnchor::MiddleLeft}, {"MiddleCenter", engine::TextAnchor::MiddleCenter},
                  {"MiddleRight", engine::TextAnchor::MiddleRight}, {"LowerLeft", engine::TextAnchor::LowerLeft},
                  {"LowerCenter", engine::TextAnchor::LowerCenter}, {"LowerRight", engine::TextAnchor::LowerRight});

DEFUSE_ENUM_NAMES(engine::ImageFill, {"None", engine::ImageFill::None}, {"Horizontal", engine::ImageFill::Horizontal},
                  {"Vertical", engine::ImageFill::Vertical}, {"Radial360", engine::ImageFill::Radial360});

namespace engine {

/// One UI element: a quad (image or solid colour) or a text, in screen pixels.
struct UiDrawItem {
  /// Corners in screen pixels (origin lower-left): lower-left, lower-right, upper-right, upper-left.
  Vec2 corners[4];
  Color color = Color::White();
  /// Texture resource path ("ui/coin" -> content/ui/coin.png); empty: a solid colour.
  std::string sprite;
  /// Drawn as a rounded rectangle with this corner radius in pixels (0: square corners).
  float cornerRadius = 0.0F;
  ImageFill fill = ImageFill::None;
  float fillAmount = 1.0F;
  /// Non-empty for text items; the quad is the text's layout rectangle.
  std::string text;
  float fontSize = 32.0F;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool bold = false;
  /// Scissor rectangle in screen pixels when `clipped` (scroll views).
  bool clipped = false;
  Rect clip;
};

/// Everything one canvas draws, in drawing order.
struct UiDrawList {
  int sortingOrder = 0;
  std::vector<UiDrawItem> items;
};

/// A camera-facing particle quad in world space.
struct ParticleDrawItem {
  Vec3 position{0.0F};
  float size = 0.1F;
  Color color = Color::White();
  int layer = 0;
};

class DrawQueue : public WorldSystem {
 public:
  std::vector<UiDrawList> canvases;
  std::vector<ParticleDrawItem> particles;
  void EndFrame(World& /*world*/) override {
    canvases.clear();
    particles.clear();
  }
};

}  // namespace engine
