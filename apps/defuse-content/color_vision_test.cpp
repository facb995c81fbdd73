/*
 * Pins the colour arithmetic to known results: published difference pairs, the Lab values of white
 * and red, and how simulated deficiencies change chosen colours. The first two tests call
 * DeltaE2000 and ToLab separately, while the last goes through Simulate and Difference, which
 * build on them. A failure in the last test alone therefore points to the simulation.
 */
#include "apps/defuse-content/color_vision.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// One row of the table: two Lab colours and the difference expected between them, in either order.
struct ReferencePair {
  ColorVision::Lab first;
  ColorVision::Lab second;
  double deltaE;
};

// The published CIEDE2000 test data (Sharma, Wu and Dalal, 2005), given to four decimals;
// the pairs cover the hue wrap-around, greys and the blue region's rotation term.
constexpr ReferencePair kReferencePairs[] = {
    {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
    {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
    {{50.0, 2.8361, -74.0200}, {50.0, 0.0, -82.7485}, 3.4412},
    {{50.0, -1.3802, -84.2814}, {50.0, 0.0, -82.7485}, 1.0000},
    {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
    {{50.0, -0.001, 2.49}, {50.0, 0.0009, -2.49}, 4.8045},
    {{50.0, -0.001, 2.49}, {50.0, 0.0011, -2.49}, 4.7461},
    {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
    {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
    {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
    {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
    {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
    {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(ColorVision, DeltaE2000MatchesThePublishedPairsBothWaysRound) {
  for (const ReferencePair& pair : kReferencePairs) {
    // The expected values are rounded to four decimals, so the tolerance is one unit of the last
    // place.
    EXPECT_NEAR(ColorVision::DeltaE2000(pair.first, pair.second), pair.deltaE, 1e-4)
        << pair.first.l << " " << pair.first.a << " " << pair.first.b;
    // Swapping the colours flips the signs of the lightness, chroma and hue steps, which must
    // cancel out.
    EXPECT_NEAR(ColorVision::DeltaE2000(pair.second, pair.first), pair.deltaE, 1e-4);
  }
}

TEST(ColorVision, LabOfTheSrgbWhiteAndAPrimary) {
  // With all channels at 1 each matrix row sums to its white divisor, so x, y and z are 1, giving
  // L = 116 - 16 = 100 and a = b = 0.
  const ColorVision::Lab white = ColorVision::ToLab(engine::Color::White());
  EXPECT_NEAR(white.l, 100.0, 1e-3);
  EXPECT_NEAR(white.a, 0.0, 1e-2);
  EXPECT_NEAR(white.b, 0.0, 1e-2);
  // The sRGB red, as colour references list it.
  const ColorVision::Lab red = ColorVision::ToLab(engine::Color::Red());
  EXPECT_NEAR(red.l, 53.24, 0.01);
  EXPECT_NEAR(red.a, 80.09, 0.01);
  EXPECT_NEAR(red.b, 67.20, 0.01);
}

TEST(ColorVision, DichromatsLoseTheRedGreenDifferenceButKeepGreysAndBlueYellow) {
  using D = ColorVision::Deficiency;
  const engine::Color red{0.83F, 0.16F, 0.16F};
  const engine::Color green{0.18F, 0.66F, 0.29F};
  const engine::Color blue{0.16F, 0.37F, 0.83F};
  const engine::Color yellow{0.95F, 0.78F, 0.12F};
  for (const D deficiency : {D::Protanopia, D::Deuteranopia}) {
    // Compared with normal sight rather than a fixed number: at least half of the difference must
    // vanish.
    EXPECT_LT(ColorVision::Difference(red, green, deficiency), ColorVision::Difference(red, green) / 2.0);
    EXPECT_GT(ColorVision::Difference(blue, yellow, deficiency), 60.0);
    const engine::Color grey = ColorVision::Simulate({0.5F, 0.5F, 0.5F}, deficiency);
    // The matrix rows sum to about 1, not exactly, and the result is a float, hence a tolerance.
    EXPECT_NEAR(grey.r, 0.5F, 0.01F);
    EXPECT_NEAR(grey.g, 0.5F, 0.01F);
    EXPECT_NEAR(grey.b, 0.5F, 0.01F);
  }
}

}  // namespace
}  // namespace game
