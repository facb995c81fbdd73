#pragma once
// A small deterministic generator (PCG32, XSH-RR variant) with fixed reductions to ranges.
// Unlike the standard distributions, its output is the same with every standard library
// and on every platform, so seeded content (generated levels, shuffles) is reproducible.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Random {
 public:
  explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

  void Seed(uint64_t seed) {
    m_state = 0;
    m_inc = (0xda3e39cb94b95bdbULL << 1u) | 1u;
    NextUInt();
    m_state += seed;
    NextUInt();
  }

  uint32_t NextUInt() {
    const uint64_t old = m_state;
    m_state = old * 6364136223846793005ULL + m_inc;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
  }

  /// Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  /// Reduction: (uint64 product of a 32-bit draw and the range size) >> 32, which has no
  /// modulo bias worth caring about for game ranges and is the same everywhere.
  int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return minInclusive + static_cast<int>((static_cast<uint64_t>(NextUInt()) * span) >> 32u);
  }

  /// Float in [0, 1) with 24 bits of precision.
  float Value() { return static_cast<float>(NextUInt() >> 8u) * (1.0F / 16777216.0F); }

  /// Float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive) { return minInclusive + (maxInclusive - minInclusive) * Value(); }

  /// Fisher-Yates shuffle with this generator.
  template <typename T>
  void Shuffle(std::vector<T>& items) {
    for (size_t i = items.size(); i > 1; --i) {
      const auto j = static_cast<size_t>(Range(0, static_cast<int>(i)));
      std::swap(items[i - 1], items[j]);
    }
  }

 private:
  uint64_t m_state = 0;
  uint64_t m_inc = 1;
};

}  // namespace engine
