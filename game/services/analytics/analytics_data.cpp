/*
 * Turns the milestone counters into a JSON object and back, which is how AnalyticsDataPersistence
 * hands them to storage. Both directions spell out the same key strings, so a key that is renamed
 * or added has to change in both functions, or its value does not survive the round trip.
 */
#include "game/services/analytics/analytics_data.h"

namespace game {

StoredJson AnalyticsData::ToJson() const {
  StoredJson j;
  j["m_firstLaunch"] = m_firstLaunch;
  j["m_loggedSession"] = m_loggedSession;
  j["m_sessionsCount"] = m_sessionsCount;
  j["m_loggedSet"] = m_loggedSet;
  j["m_watchedAdsCount"] = m_watchedAdsCount;
  j["m_loggedWatchedAds"] = m_loggedWatchedAds;
  j["m_adsClickedCount"] = m_adsClickedCount;
  j["m_dayOneEventSended"] = m_dayOneEventSended;
  j["m_dayOneLongSessionSended"] = m_dayOneLongSessionSended;
  j["m_dayTwoLongSessionSended"] = m_dayTwoLongSessionSended;
  j["m_dayThreeLongSessionSended"] = m_dayThreeLongSessionSended;
  j["m_longSessionSended"] = m_longSessionSended;
  return j;
}

bool AnalyticsData::FromJson(const StoredJson& document, AnalyticsData& out, std::string& error) {
  if (!document.is_object()) {
    error = "the document is not an object";
    return false;
  }
  // Reading goes into a copy that starts from the current values. If the fifth member fails, the
  // four already read are dropped with the copy and `out` keeps its old state.
  AnalyticsData read = out;
  // The chain stops at the first member that fails, so later reads cannot replace the reason in
  // `error`.
  const bool ok = ReadMember(document, "m_firstLaunch", read.m_firstLaunch, error) &&
                  ReadMember(document, "m_loggedSession", read.m_loggedSession, error) &&
                  ReadMember(document, "m_sessionsCount", read.m_sessionsCount, error) &&
                  ReadMember(document, "m_loggedSet", read.m_loggedSet, error) &&
                  ReadMember(document, "m_watchedAdsCount", read.m_watchedAdsCount, error) &&
                  ReadMember(document, "m_loggedWatchedAds", read.m_loggedWatchedAds, error) &&
                  ReadMember(document, "m_adsClickedCount", read.m_adsClickedCount, error) &&
                  ReadMember(document, "m_dayOneEventSended", read.m_dayOneEventSended, error) &&
                  ReadMember(document, "m_dayOneLongSessionSended", read.m_dayOneLongSessionSended, error) &&
                  ReadMember(document, "m_dayTwoLongSessionSended", read.m_dayTwoLongSessionSended, error) &&
                  ReadMember(document, "m_dayThreeLongSessionSended", read.m_dayThreeLongSessionSended, error) &&
                  ReadMember(document, "m_longSessionSended", read.m_longSessionSended, error);
  // The single assignment publishes all members together.
  if (ok) out = read;
  return ok;
}

}  // namespace game
