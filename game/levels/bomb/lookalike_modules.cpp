/*
 * Searches a bomb's modules for pairs that a card could not tell apart. The search compares looks
 * only within one kind, and the report turns the index pairs it gets back into log lines.
 */
#include "game/levels/bomb/lookalike_modules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "game/modules/base/module_class.h"
#include "game/modules/base/module_looks.h"

namespace game {

namespace {

// The lambda takes unsigned char because toupper is undefined for negative values, which a plain
// char may hold for non-ASCII bytes.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

bool LookAlike(const ModuleLooks& a, const ModuleLooks& b) {
  if (Upper(a.colorName) != Upper(b.colorName) || Upper(a.text) != Upper(b.text) || Upper(a.label) != Upper(b.label) ||
      a.picture != b.picture) {
    return false;
  }
  // Past this check both tints are set or neither is, so b.color can be read once a.color is known
  // to exist.
  if (a.color.has_value() != b.color.has_value()) return false;
  if (!a.color) return true;
  // The largest of the r, g and b differences decides: 0.05, 0.25 and 0.10 give 0.25, so those
  // tints count as different.
  const float d = std::max(
      {std::abs(a.color->r - b.color->r), std::abs(a.color->g - b.color->g), std::abs(a.color->b - b.color->b)});
  return d <= 0.2F;
}

std::vector<std::pair<size_t, size_t>> FindLookalikeModules(const std::vector<ModuleClass*>& modules) {
  std::vector<std::pair<size_t, size_t>> pairs;
  for (size_t i = 0; i < modules.size(); ++i) {
    for (size_t j = i + 1; j < modules.size(); ++j) {
      const ModuleClass* a = modules[i];
      const ModuleClass* b = modules[j];
      // Null entries are dropped here, which is why the report can dereference both modules of a
      // pair.
      if (!a || !b || a->moduleType != b->moduleType || a->moduleType == ModuleType::None) continue;
      if (LookAlike(a->GetLooks(), b->GetLooks())) pairs.emplace_back(i, j);
    }
  }
  return pairs;
}

void ReportLookalikeModules(const std::string& bombName, const std::vector<ModuleClass*>& modules) {
  for (const auto& [i, j] : FindLookalikeModules(modules)) {
    const engine::Json kind = engine::Serializer<ModuleType>::Write(modules[i]->moduleType);
    engine::log::Error(
        "bomb \"{}\": modules \"{}\" and \"{}\" are both {} and look alike: a card cannot tell which one "
        "it asks for",
        bombName, modules[i]->object().name, modules[j]->object().name,
        kind.is_string() ? kind.get<std::string>() : kind.dump());
  }
}

}  // namespace game
