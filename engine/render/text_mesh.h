#pragma once

#include <string>

#include "engine/core/draw_queue.h"
#include "engine/core/world.h"

namespace engine {

/// Which point of a 3D text block sits at its object's origin. The members mirror
/// TextAnchor one for one (the renderer converts by value); a separate type keeps the
/// content names of this field independent of the UI's.
enum class TextMeshAnchor {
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

/// Text standing in the world, drawn as a flat, unlit, alpha-blended quad in its object's
/// local XY plane: lines run along local +X with local +Y up, and it is seen the right way
/// round from its -Z side, that is by a camera looking at it along +Z (an unrotated text
/// faces an unrotated camera in front of it). From behind it reads mirrored.
class TextMesh : public Component {
  DEFUSE_COMPONENT(TextMesh)
 public:
  std::string text;
  /// Height of one line of text in local units.
  float characterSize = 0.1F;
  /// Pixel size the glyphs are drawn at: the sharpness, not the size in the world.
  int fontSize = 64;
  Color color = Color::White();
  TextMeshAnchor anchor = TextMeshAnchor::MiddleCenter;
  bool bold = false;

  template <typename T>
  static void DescribeFields(T& t) {
    t("text", &TextMesh::text)("characterSize", &TextMesh::characterSize)("fontSize", &TextMesh::fontSize)(
        "color", &TextMesh::color)("anchor", &TextMesh::anchor)("bold", &TextMesh::bold);
  }

  [[nodiscard]] TextAnchor textAnchor() const { return static_cast<TextAnchor>(anchor); }
};

static_assert(static_cast<int>(TextMeshAnchor::LowerRight) == static_cast<int>(TextAnchor::LowerRight));
static_assert(static_cast<int>(TextMeshAnchor::MiddleCenter) == static_cast<int>(TextAnchor::MiddleCenter));

}  // namespace engine

DEFUSE_ENUM_NAMES(
    engine::TextMeshAnchor, {"UpperLeft", engine::TextMeshAnchor::UpperLeft},
    {"UpperCenter", engine::TextMeshAnchor::UpperCenter}, {"UpperRight", engine::TextMeshAnchor::UpperRight},
    {"MiddleLeft", engine::TextMeshAnchor::MiddleLeft}, {"MiddleCenter", engine::TextMeshAnchor::MiddleCenter},
    {"MiddleRight", engine::TextMeshAnchor::MiddleRight}, {"LowerLeft", engine::TextMeshAnchor::LowerLeft},
    {"LowerCenter", engine::TextMeshAnchor::LowerCenter}, {"LowerRight", engine::TextMeshAnchor::LowerRight});
