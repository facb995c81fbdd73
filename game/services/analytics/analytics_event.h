#pragma once

#include <nlohmann/json.hpp>

#include <string>

#include "game/services/analytics/analytics_type.h"

namespace game {

/// Event parameters by name, in the order they were added. Values are strings, integers,
/// doubles or booleans.
using AnalyticsParameters = nlohmann::ordered_json;

/// One named analytics event with its parameters.
class AnalyticsEvent {
 public:
  AnalyticsEvent() = default;
  explicit AnalyticsEvent(std::string name) : m_name(std::move(name)) {}
  /// Copies `parameters` in their order; anything but an object is taken as none.
  AnalyticsEvent(std::string name, const AnalyticsParameters& parameters);

  [[nodiscard]] const std::string& Name() const { return m_name; }
  [[nodiscard]] const AnalyticsParameters& Parameters() const { return m_parameters; }

  /// Adds a parameter under a name not yet present. A name appears at most once, so a
  /// second value for the same name is refused (false) and the first one stays.
  bool AddParameter(const std::string& parameterName, AnalyticsParameters value);
  /// Writes the parameter, replacing a value of the same name where it stands.
  void SetParameter(const std::string& parameterName, AnalyticsParameters value);

  /// The name, then in brackets `"key": "value", ` per parameter without the last separator;
  /// the debug log shows events this way.
  [[nodiscard]] std::string ToString() const;

  /// A parameter value as text: strings as they are, numbers and booleans as JSON writes them.
  [[nodiscard]] static std::string ValueText(const AnalyticsParameters& value);

 private:
  std::string m_name;
  AnalyticsParameters m_parameters = AnalyticsParameters::object();
};

}  // namespace game
