#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/serialize.h"

namespace engine {

/// How a surface looks. Every renderer holds its own copy, so changing one renderer's
/// material never changes another's.
///
/// Named properties are what game code reads and writes by name. A few names mean
/// something to the renderer:
///   "_Color"          the same value as `color`;
///   "_EmissionColor"  the same value as `emission`;
///   "_Cutoff"         alpha-cutoff fill: fragments whose fill value is below it are
///                     discarded. The fill value is the texture's alpha when there is a
///                     texture; without one it is an angular gradient around the mesh's
///                     local Y axis, 0 at local +Z rising through +X (0.25), -Z (0.5) and
///                     -X (0.75) back to 1, so a ring or a disc with "_Cutoff" 0.25 loses
///                     the quarter between +Z and +X: a progress ring;
///   others (for example "_CenterScreenPosition") are stored for the code that reads them.
struct Material {
  Color color = Color::White();
  /// Resource path of a PNG under the content directory ("bombs/label" or
  /// "bombs/label.png"); empty for none.
  std::string texture;
  /// Alpha-blended and drawn after the opaque surfaces, back to front.
  bool transparent = false;
  /// Light the surface gives off by itself (alpha is ignored).
  Color emission = Color::Black();
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, Vec4> vectors;

  template <typename T>
  static void DescribeFields(T& t) {
    t("color", &Material::color)("texture", &Material::texture)("transparent", &Material::transparent)(
        "emission", &Material::emission)("floats", &Material::floats)("colors", &Material::colors)("vectors",
                                                                                                   &Material::vectors);
  }

  /// A stable number for a property name, for code that looks properties up often.
  static int PropertyToID(std::string_view name);
  static const std::string& PropertyName(int id);

  void SetFloat(std::string_view name, float value);
  [[nodiscard]] float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  [[nodiscard]] Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vec4 value);
  [[nodiscard]] Vec4 GetVector(std::string_view name) const;
  /// True for the built-in colour names and for every property set so far, of any kind.
  [[nodiscard]] bool HasProperty(std::string_view name) const;

  void SetFloat(int id, float value) { SetFloat(PropertyName(id), value); }
  [[nodiscard]] float GetFloat(int id) const { return GetFloat(PropertyName(id)); }
  void SetColor(int id, Color value) { SetColor(PropertyName(id), value); }
  [[nodiscard]] Color GetColor(int id) const { return GetColor(PropertyName(id)); }
  void SetVector(int id, Vec4 value) { SetVector(PropertyName(id), value); }
  [[nodiscard]] Vec4 GetVector(int id) const { return GetVector(PropertyName(id)); }
  [[nodiscard]] bool HasProperty(int id) const { return HasProperty(PropertyName(id)); }

  /// The alpha cutoff in effect, or 0 (nothing discarded) when "_Cutoff" is not set.
  [[nodiscard]] float cutoff() const;

  friend bool operator==(const Material&, const Material&) = default;
};

}  // namespace engine
