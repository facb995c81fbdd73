#pragma once
// The checks behind `defuse-content validate`: every content file loads, every module kind
// used on a bomb has an instruction-card variant (in the step card template or in a card
// file beside the module prefabs), every configured level names bombs that
// exist, and every bomb template has modules to draw from. Problems are values in the
// content library's form (file, JSON pointer, message), so the tool prints them the way the
// game logs content errors.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/content_library.h"

namespace game {

class ContentValidator {
 public:
  /// Counts shown in the tool's summary when the content is clean.
  struct Summary {
    size_t files = 0;
    size_t bombs = 0;
    size_t moduleKinds = 0;
    size_t cardVariants = 0;
    size_t levels = 0;
  };

  /// The step card template (with the variants of kinds not yet built; each built kind's
  /// variant is a card file beside its prefab, see card_variant_files.h), and where the level
  /// list and the bomb catalogue live (resource files relative to the content directory).
  static constexpr const char* kStepCardFile = "ui/instructions/step_card.json";
  static constexpr const char* kLevelsConfigFile = "config/levels_config.json";
  static constexpr const char* kCatalogueFile = "config/levels.json";

  explicit ContentValidator(std::filesystem::path contentDir);

  /// Runs every check on a fresh world and returns the problems, ordered by file (the
  /// problems of one file keep the order in which they were found). Empty when the content
  /// is clean. Each call starts over, so edited files are read again.
  std::vector<engine::ContentError> Run();

  /// What the last Run() looked at.
  [[nodiscard]] const Summary& summary() const { return m_summary; }

  /// "content OK: 40 files, 22 bombs, 9 module kinds with 9 card variants, 15 levels".
  [[nodiscard]] std::string SummaryLine() const;

 private:
  std::filesystem::path m_contentDir;
  Summary m_summary;
};

}  // namespace game
