/*
 * Builds named events whose parameters form an ordered JSON object, and renders event and back-end
 * names as text. The object form holds from construction on, which the lookups by name and the
 * loops over items rely on.
 */
#include "game/services/analytics/analytics_event.h"

namespace game {

std::string AnalyticsTypeName(AnalyticsType type) {
  switch (type) {
    case AnalyticsType::Facebook:
      return "facebook";
    case AnalyticsType::AppMetrica:
      return "appmetrica";
    case AnalyticsType::Firebase:
      return "firebase";
    case AnalyticsType::Appsflyer:
      return "appsflyer";
    case AnalyticsType::UA:
      return "ua";
    case AnalyticsType::All:
      return "all";
    case AnalyticsType::None:
      break;
  }
  // A value that matches no single case, such as several flags combined, also leaves the switch
  // and ends here.
  return "none";
}

AnalyticsEvent::AnalyticsEvent(std::string name, const AnalyticsParameters& parameters) : m_name(std::move(name)) {
  if (!parameters.is_object()) return;
  for (const auto& [key, value] : parameters.items()) m_parameters[key] = value;
}

bool AnalyticsEvent::AddParameter(const std::string& parameterName, AnalyticsParameters value) {
  if (m_parameters.contains(parameterName)) return false;
  m_parameters[parameterName] = std::move(value);
  return true;
}

void AnalyticsEvent::SetParameter(const std::string& parameterName, AnalyticsParameters value) {
  m_parameters[parameterName] = std::move(value);
}

std::string AnalyticsEvent::ValueText(const AnalyticsParameters& value) {
  // A string is returned without the quotes and escapes that dump() would add.
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

std::string AnalyticsEvent::ToString() const {
  std::string text = m_name + " (";
  for (const auto& [key, value] : m_parameters.items()) text += "\"" + key + "\": \"" + ValueText(value) + "\", ";
  // Drops the trailing comma and space: one parameter n with value 3 on event "level" gives level
  // ("n": "3"). With no parameters the check protects the opening bracket, giving level ().
  if (!m_parameters.empty()) text.resize(text.size() - 2);
  return text + ")";
}

}  // namespace game
