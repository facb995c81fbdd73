#pragma once
// The texts' language and their translations. The game's text keys are its English texts, so
// a key without a translation in the current language is shown as it is. The language is a
// two-letter ISO 639-1 code in lower case; anything else is refused and the language stays.

#include <map>
#include <string>

namespace game {

class LocalizationTable {
 public:
  static constexpr const char* kDefaultLanguage = "en";

  /// False (logged, nothing changes) unless `code` is two lower-case letters.
  bool SetLanguage(const std::string& code);
  [[nodiscard]] const std::string& Language() const { return m_language; }

  /// The text of `key` in the current language; the key itself when it has none.
  [[nodiscard]] std::string Translate(const std::string& key) const;
  /// Adds or replaces the translation of `key` in `language`.
  void SetTranslation(const std::string& language, const std::string& key, const std::string& text);

 private:
  std::string m_language = kDefaultLanguage;
  std::map<std::string, std::map<std::string, std::string>> m_texts;  // language → key → text
};

}  // namespace game
