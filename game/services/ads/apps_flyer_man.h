#pragma once
// Starts attribution for the run at its first frame: the developer key comes from the ads
// data asset (the Android key: the desktop build stands in for the Android one), debug
// logging is on, and this component is the receiver of the attribution callbacks. The key
// must be 22 letters and digits; any other key is refused with a message and attribution
// stays off for the run. There is no attribution service on desktop, so starting only
// records the key and logs it.

#include <string>

#include "engine/core/component.h"

namespace game {

struct OmbrixAdsData;

class AppsFlyerMan : public engine::Component {
  DEFUSE_COMPONENT(AppsFlyerMan)
 public:
  static constexpr std::size_t kDevKeyLength = 22;

  template <typename T>
  static void DescribeFields(T& /*t*/) {}

  /// The ads data asset comes from the container (OmbrixAdsData).
  void Inject(engine::Container& container) override;
  void Start() override;

  /// "" when `key` can serve as a developer key, else why not.
  [[nodiscard]] static std::string CheckDevKey(const std::string& key);

  [[nodiscard]] bool IsStarted() const { return m_started; }
  [[nodiscard]] bool IsDebug() const { return m_debug; }
  [[nodiscard]] const std::string& DevKey() const { return m_devKey; }

 private:
  const OmbrixAdsData* m_data = nullptr;
  bool m_started = false;
  bool m_debug = false;
  std::string m_devKey;
};

}  // namespace game
