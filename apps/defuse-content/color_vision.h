#pragma once
// How far apart two colours look: the CIEDE2000 colour difference between sRGB colours, and
// what a dichromat sees of a colour (the simulation of Machado, Oliveira and Fernandes
// (2009) at full severity). The content checks judge module colours with it.

#include <array>

#include "engine/core/math.h"

namespace game {

class ColorVision {
 public:
  /// A colour in CIELAB (D65 white).
  struct Lab {
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
  };

  enum class Deficiency {
    None,
    Protanopia,
    Deuteranopia,
  };

  /// The CIELAB coordinates of an sRGB colour (components 0 to 1, gamma-encoded; alpha is
  /// ignored).
  [[nodiscard]] static Lab ToLab(const engine::Color& srgb);

  /// The CIEDE2000 difference (kL = kC = kH = 1). About 1 is the smallest difference a
  /// trained eye sees side by side; it is symmetric in its arguments.
  [[nodiscard]] static double DeltaE2000(const Lab& first, const Lab& second);

  /// The colour a viewer with `deficiency` sees instead of `srgb`, as sRGB again. The
  /// simulation works on linear light and clips the result into the displayable range.
  [[nodiscard]] static engine::Color Simulate(const engine::Color& srgb, Deficiency deficiency);

  /// DeltaE2000 of two sRGB colours as a viewer with `deficiency` sees them.
  [[nodiscard]] static double Difference(const engine::Color& first, const engine::Color& second,
                                         Deficiency deficiency = Deficiency::None);
};

}  // namespace game
