#pragma once
// The reward coefficient's table, indexed by position: entry n describes coefficient level
// n, so entry 0 is never bought.

#include <string>
#include <vector>

namespace game {

class CoefficientConfig {
 public:
  struct LevelCoefficient {
    float m_coefficient = 1;
    int m_price = 0;
    /// This level may be taken for a rewarded video.
    bool m_adUpdate = false;

    template <typename T>
    static void DescribeFields(T& t) {
      t("m_coefficient", &LevelCoefficient::m_coefficient)("m_price", &LevelCoefficient::m_price)(
          "m_adUpdate", &LevelCoefficient::m_adUpdate);
    }
  };

  std::vector<LevelCoefficient> Levels;

  /// The entry at `position`, or null outside the table.
  [[nodiscard]] const LevelCoefficient* At(int position) const;
  /// "" when no price is negative and every coefficient lies within 0…100.
  [[nodiscard]] std::string Check() const;

  template <typename T>
  static void DescribeFields(T& t) {
    t("Levels", &CoefficientConfig::Levels);
  }
};

}  // namespace game
