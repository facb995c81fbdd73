#pragma once

#include <cstdint>
#include <string>

#include "game/app/profile/i_persistence.h"

namespace game {

/// The milestone counters, stored under "AnalyticsData". They only ever grow, so that each
/// milestone event is sent at most once per installation.
struct AnalyticsData {
  /// UTC ticks (100 ns since 0001-01-01) of the first run.
  int64_t m_firstLaunch = 0;
  int m_loggedSession = 0;
  int m_sessionsCount = 0;
  int m_loggedSet = 0;
  int m_watchedAdsCount = 0;
  int m_loggedWatchedAds = 0;
  int m_adsClickedCount = 0;
  bool m_dayOneEventSended = false;
  bool m_dayOneLongSessionSended = false;
  bool m_dayTwoLongSessionSended = false;
  bool m_dayThreeLongSessionSended = false;
  bool m_longSessionSended = false;

  [[nodiscard]] StoredJson ToJson() const;
  /// Reads the members present; false (with the reason) when one has the wrong kind, and
  /// then `out` is left as it was.
  static bool FromJson(const StoredJson& document, AnalyticsData& out, std::string& error);
};

/// The persisted face of the milestone data for IStorage.
class AnalyticsDataPersistence : public IPersistence {
 public:
  explicit AnalyticsDataPersistence(AnalyticsData& data) : m_data(data) {}
  [[nodiscard]] StoredJson WritePersistence() const override { return m_data.ToJson(); }
  bool ReadPersistence(const StoredJson& document, std::string& error) override {
    return AnalyticsData::FromJson(document, m_data, error);
  }

 private:
  AnalyticsData& m_data;
};

}  // namespace game
