#pragma once

#include <string>

namespace game {

/// The analytics back-ends as single bits; a request names the back-ends it is meant for
/// with a mask of them.
enum class AnalyticsType : int {
  None = 0,
  Facebook = 1,
  AppMetrica = 2,
  Firebase = 4,
  Appsflyer = 8,
  UA = 12,  // the user-acquisition pair: Firebase | Appsflyer
  All = 15,
};

constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b) {
  return static_cast<AnalyticsType>(static_cast<int>(a) | static_cast<int>(b));
}

/// Whether a back-end whose own flags are `own` takes a request for `mask`: every one of
/// its bits must be asked for.
constexpr bool AcceptsMask(AnalyticsType own, AnalyticsType mask) {
  return (static_cast<int>(own) & static_cast<int>(mask)) == static_cast<int>(own);
}

/// The lower-case name of a single back-end ("facebook", "appmetrica", "firebase",
/// "appsflyer"); used in log lines and as the name of its local queue and export file.
[[nodiscard]] std::string AnalyticsTypeName(AnalyticsType type);

}  // namespace game
