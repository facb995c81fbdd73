#pragma once
// Test helper: reads a screenshot PNG back and answers pixel questions about it.
// Coordinates are screen pixels (origin lower-left), like the engine's screen space.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace engine {

struct Rgb {
  int r, g, b;
};

class Picture {
 public:
  explicit Picture(const std::string& path) : m_surface(IMG_Load(path.c_str())) {
    if (m_surface) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(m_surface, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(m_surface);
      m_surface = rgba;
    }
  }
  ~Picture() {
    if (m_surface) SDL_FreeSurface(m_surface);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  [[nodiscard]] bool ok() const { return m_surface != nullptr; }
  [[nodiscard]] int width() const { return m_surface->w; }
  [[nodiscard]] int height() const { return m_surface->h; }
  [[nodiscard]] Rgb At(int x, int y) const {
    const int row = m_surface->h - 1 - y;
    const auto* p = static_cast<const unsigned char*>(m_surface->pixels) +
                    static_cast<std::ptrdiff_t>(row) * m_surface->pitch + x * 4;
    return {p[0], p[1], p[2]};
  }
  /// Pixels in [x0, x1) x [y0, y1) that differ from `background` by more than a little.
  [[nodiscard]] int CountDifferent(int x0, int y0, int x1, int y1, Rgb background) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const Rgb c = At(x, y);
        n += std::abs(c.r - background.r) + std::abs(c.g - background.g) + std::abs(c.b - background.b) > 24 ? 1 : 0;
      }
    }
    return n;
  }

 private:
  SDL_Surface* m_surface;
};

inline void ExpectColor(Rgb actual, Rgb expected, int tolerance = 3) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
}

}  // namespace engine
