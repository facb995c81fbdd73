/*
 * Computes how different two colours look, optionally to a viewer with a colour deficiency.
 * Difference sends both colours through Simulate, then ToLab, and hands the results to DeltaE2000.
 * Simulate returns gamma-encoded sRGB, the form ToLab expects, so the two can be chained. The
 * functions keep no state.
 */
#include "apps/defuse-content/color_vision.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, applied to linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868},  //
                                 {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
// Rows are output channels, columns input channels. Each row sums to about 1, which keeps greys
// grey.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968},  //
                                   {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};

// A straight line near black, a power curve above it: 0.5 encoded is about 0.214 linear.
double ToLinear(double c) {
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The inverse of ToLinear; the branches meet at the same point, as 0.04045 / 12.92 is about
// 0.0031308.
double ToEncoded(double c) {
  return c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
}

double Radians(double degrees) {
  return degrees * std::numbers::pi / 180.0;
}

double Degrees(double radians) {
  return radians * 180.0 / std::numbers::pi;
}

/// The hue angle in degrees, 0 to 360; 0 for a grey.
double Hue(double b, double a) {
  // Needed for signed zeros: atan2(0, -0.0) would give 180 degrees.
  if (a == 0.0 && b == 0.0) return 0.0;
  const double h = Degrees(std::atan2(b, a));
  return h < 0.0 ? h + 360.0 : h;
}

}  // namespace

ColorVision::Lab ColorVision::ToLab(const engine::Color& srgb) {
  const double r = ToLinear(srgb.r);
  const double g = ToLinear(srgb.g);
  const double b = ToLinear(srgb.b);
  // sRGB primaries to XYZ, relative to the D65 white.
  const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
  constexpr double kDelta = 6.0 / 29.0;
  const auto f = [](double t) {
    // The line replaces the cube root near zero, where that gets too steep. f(0) is 4/29, so black
    // gets 116 * 4/29 - 16 = 0.
    return t > kDelta * kDelta * kDelta ? std::cbrt(t) : t / (3.0 * kDelta * kDelta) + 4.0 / 29.0;
  };
  const double fx = f(x);
  const double fy = f(y);
  const double fz = f(z);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ColorVision::DeltaE2000(const Lab& first, const Lab& second) {
  const double pow25to7 = std::pow(25.0, 7.0);
  const double c1 = std::hypot(first.a, first.b);
  const double c2 = std::hypot(second.a, second.b);
  const double cMean7 = std::pow((c1 + c2) / 2.0, 7.0);
  const double g = 0.5 * (1.0 - std::sqrt(cMean7 / (cMean7 + pow25to7)));
  const double a1 = (1.0 + g) * first.a;
  const double a2 = (1.0 + g) * second.a;
  const double c1p = std::hypot(a1, first.b);
  const double c2p = std::hypot(a2, second.b);
  const double h1p = Hue(first.b, a1);
  const double h2p = Hue(second.b, a2);
  const bool grey = c1p * c2p == 0.0;

  const double dL = second.l - first.l;
  const double dC = c2p - c1p;
  double dh = 0.0;
  if (!grey) {
    dh = h2p - h1p;
    // Takes the short way round the circle: from 350 to 10 degrees is -340, corrected to 20.
    if (dh > 180.0) dh -= 360.0;
    if (dh < -180.0) dh += 360.0;
  }
  const double dH = 2.0 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2.0));

  const double lMean = (first.l + second.l) / 2.0;
  const double cMeanP = (c1p + c2p) / 2.0;
  // A grey has hue 0, so for a pair with one grey the sum is the other colour's hue and needs no
  // halving.
  double hMean = h1p + h2p;
  if (!grey) {
    if (std::abs(h1p - h2p) <= 180.0) {
      hMean = (h1p + h2p) / 2.0;
    } else {
      // The mean must lie on the shorter arc: 340 and 10 give 355, 350 and 20 give 5, not 175 or
      // 185.
      hMean = h1p + h2p < 360.0 ? (h1p + h2p + 360.0) / 2.0 : (h1p + h2p - 360.0) / 2.0;
    }
  }
  const double t = 1.0 - 0.17 * std::cos(Radians(hMean - 30.0)) + 0.24 * std::cos(Radians(2.0 * hMean)) +
                   0.32 * std::cos(Radians(3.0 * hMean + 6.0)) - 0.20 * std::cos(Radians(4.0 * hMean - 63.0));
  const double dTheta = 30.0 * std::exp(-std::pow((hMean - 275.0) / 25.0, 2.0));
  const double cMeanP7 = std::pow(cMeanP, 7.0);
  const double rC = 2.0 * std::sqrt(cMeanP7 / (cMeanP7 + pow25to7));
  const double lOff = (lMean - 50.0) * (lMean - 50.0);
  const double sL = 1.0 + 0.015 * lOff / std::sqrt(20.0 + lOff);
  const double sC = 1.0 + 0.045 * cMeanP;
  const double sH = 1.0 + 0.015 * cMeanP * t;
  const double rT = -std::sin(Radians(2.0 * dTheta)) * rC;
  const double l = dL / sL;
  const double c = dC / sC;
  const double h = dH / sH;
  // The root's argument cannot go below zero: rT stays between about -1.73 and 0, and c * c + h *
  // h is at least 2 * |c * h|.
  return std::sqrt(l * l + c * c + h * h + rT * c * h);
}

engine::Color ColorVision::Simulate(const engine::Color& srgb, Deficiency deficiency) {
  if (deficiency == Deficiency::None) return srgb;
  const Matrix& m = deficiency == Deficiency::Protanopia ? kProtanopia : kDeuteranopia;
  const std::array<double, 3> in = {ToLinear(srgb.r), ToLinear(srgb.g), ToLinear(srgb.b)};
  std::array<float, 3> out{};
  for (size_t row = 0; row < 3; ++row) {
    const double v = m[row][0] * in[0] + m[row][1] * in[1] + m[row][2] * in[2];
    // Clamped before encoding because the matrices can leave the range: pure blue under protanopia
    // gives red -0.204868, which becomes 0.
    out[row] = static_cast<float>(ToEncoded(std::clamp(v, 0.0, 1.0)));
  }
  return {out[0], out[1], out[2], srgb.a};
}

double ColorVision::Difference(const engine::Color& first, const engine::Color& second, Deficiency deficiency) {
  return DeltaE2000(ToLab(Simulate(first, deficiency)), ToLab(Simulate(second, deficiency)));
}

}  // namespace game
