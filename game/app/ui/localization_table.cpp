/*
 * Keeps one current language and a map of texts per language; Translate reads through both maps
 * and falls back to the key at either level.
 */
#include "game/app/ui/localization_table.h"

#include "engine/core/log.h"

namespace game {

bool LocalizationTable::SetLanguage(const std::string& code) {
  // The size test comes first, so an empty or one-letter code is refused before its characters are
  // read.
  const bool twoLetters = code.size() == 2 && code[0] >= 'a' && code[0] <= 'z' && code[1] >= 'a' && code[1] <= 'z';
  if (!twoLetters) {
    engine::log::Warning("The language \"{0}\" is not a two-letter code; the texts stay in \"{1}\"", code, m_language);
    return false;
  }
  m_language = code;
  return true;
}

std::string LocalizationTable::Translate(const std::string& key) const {
  const auto language = m_texts.find(m_language);
  if (language == m_texts.end()) return key;
  const auto text = language->second.find(key);
  return text == language->second.end() ? key : text->second;
}

void LocalizationTable::SetTranslation(const std::string& language, const std::string& key, const std::string& text) {
  // The language is not checked here; Translate can reach only entries stored under a code that
  // SetLanguage accepts.
  m_texts[language][key] = text;
}

}  // namespace game
