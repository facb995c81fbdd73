#pragma once

#include <string>
#include <vector>

namespace game {

/// One remote value that was not applied as received.
struct AffectedParameter {
  std::string parameterName;
  std::string receivedValue;
  /// The text of the value the field holds instead.
  std::string appliedValue;
  /// Why the received text was refused (does not parse, or parses to an unusable value).
  std::string reason;

  template <typename T>
  static void DescribeFields(T& t) {
    t("parameterName", &AffectedParameter::parameterName)("receivedValue", &AffectedParameter::receivedValue)(
        "appliedValue", &AffectedParameter::appliedValue)("reason", &AffectedParameter::reason);
  }
};

/// The parameters report of one mapping pass.
struct RemoteConfigIssue {
  std::string applicationVersion;
  std::vector<AffectedParameter> affectedParameters;

  template <typename T>
  static void DescribeFields(T& t) {
    t("applicationVersion", &RemoteConfigIssue::applicationVersion)("affectedParameters",
                                                                    &RemoteConfigIssue::affectedParameters);
  }
};

}  // namespace game
