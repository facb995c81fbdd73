/*
 * Reports hourglasses with no balls, gauges whose printed text and card label disagree, and pairs
 * of one kind that a card could not tell apart. CheckBomb first looks at each module alone,
 * reading the live script, then compares the pairs through the looks stored with each entry.
 * Problems go to the reporter as they are found, so nothing is kept between bombs.
 */
#include "apps/defuse-content/mechanical_modules_check.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "game/modules/base/module_class.h"
#include "game/modules/mechanical/hour_glass_script.h"
#include "game/modules/mechanical/pressure_meter_module.h"

namespace game {

namespace {

// The lambda takes an unsigned char because std::toupper is undefined for negative values, which a
// plain char can hold in non-ASCII text.
std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}


// Counts only direct children that carry a collider. An unset parent gives 0, so it is reported
// just like an empty one.
int BallsOf(const HourGlassScript& glass) {
  const engine::Object* parent = glass.m_BallsParentTransform.get();
  if (parent == nullptr) return 0;
  int balls = 0;
  for (size_t i = 0; i < parent->childCount(); ++i) {
    if (parent->GetChild(i)->GetComponent<engine::Collider>() != nullptr) ++balls;
  }
  return balls;
}

}  // namespace

// ModuleLooksCheck::CheckBomb skips its own card comparison for these kinds, so a kind added here
// needs its pairs covered by the loop in CheckBomb below.
bool MechanicalModulesCheck::TellsLookalikes(ModuleType kind) {
  return kind == ModuleType::PressureMeter || kind == ModuleType::PullPin || kind == ModuleType::Clock ||
         kind == ModuleType::HourGlass;
}

void MechanicalModulesCheck::CheckBomb(const std::vector<ModuleLooksCheck::Module>& modules) const {
  for (const auto& m : modules) {
    if (const auto* glass = dynamic_cast<const HourGlassScript*>(m.module); glass && BallsOf(*glass) == 0) {
      m_report(m.pointer, fmt::format("hourglass \"{}\" has no balls (m_BallsParentTransform has no child with a "
                                      "collider): it can never complete",
                                      m.object->name));
    }
    if (const auto* gauge = dynamic_cast<const PressureMeterModule*>(m.module)) {
      const engine::TextMesh* printed = gauge->labelText.get();
      // Case is ignored, so "psi" matches "PSI". An empty pressureLabel is a problem even when the
      // printed text is empty too.
      if (printed == nullptr || Upper(printed->text) != Upper(gauge->pressureLabel) || gauge->pressureLabel.empty()) {
        m_report(m.pointer, fmt::format("gauge \"{}\" prints \"{}\" but its card shows \"{}\" (pressureLabel): the "
                                        "printed label and pressureLabel must be the same",
                                        m.object->name, printed ? printed->text : std::string(),
                                        Upper(gauge->pressureLabel)));
      }
    }
  }
  // Starting j after i visits each pair once: three equal pins give three reports, each at the
  // later module of its pair.
  for (size_t i = 0; i < modules.size(); ++i) {
    for (size_t j = i + 1; j < modules.size(); ++j) {
      const auto& a = modules[i];
      const auto& b = modules[j];
      if (a.kind != b.kind || !TellsLookalikes(a.kind)) continue;
      if (a.kind == ModuleType::Clock) {
        m_report(b.pointer, fmt::format("clocks \"{}\" and \"{}\" on one bomb: their hours are drawn at random, so "
                                        "their cards may show the same hour",
                                        a.object->name, b.object->name));
        // A clock pair is reported whatever its looks say, so the comparison below must not report
        // it again.
        continue;
      }
      const bool sameCaption = Upper(a.looks.text) == Upper(b.looks.text) && Upper(a.looks.label) == Upper(b.looks.label);
      if (sameCaption && a.looks.picture == b.looks.picture) {
        m_report(b.pointer, fmt::format("modules \"{}\" and \"{}\" are of one kind and their cards look the same (same "
                                        "text \"{}\", same picture): a player cannot tell which one a card means",
                                        a.object->name, b.object->name, a.looks.text));
      }
    }
  }
}

}  // namespace game
