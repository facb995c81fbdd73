#pragma once

namespace game {

/// The numbers of a lock drum, lowest (x) to highest (y), both shown.
struct NumberBounds {
  int x = 0;
  int y = 0;

  [[nodiscard]] int Span() const { return y - x + 1; }
  [[nodiscard]] bool Contains(int n) const { return n >= x && n <= y; }

  template <typename T>
  static void DescribeFields(T& t) {
    t("x", &NumberBounds::x)("y", &NumberBounds::y);
  }
};

}  // namespace game
