#pragma once
// What a module kind tells the instruction cards beyond its looks: which look names it on
// its card, and which card variant shows it when that is not its own. A kind registers its
// rule beside its class (DEFUSE_MODULE_CARD_RULE); a kind without one is named by the
// fallback and shown by its own variant.

#include <vector>

#include "game/modules/base/module_looks.h"
#include "game/modules/base/module_type.h"

namespace game {

/// The look whose text names a module on its card.
enum class CardCaption {
  Fallback,  // the colour name, else the text, else the label
  Text,      // the module's text (a clock's hour, a covered button's name), then the fallback
  Label,     // the label printed on the module (a switch's), then the fallback
};

struct ModuleCardRule {
  ModuleType kind = ModuleType::None;
  CardCaption caption = CardCaption::Fallback;
  /// The variant that shows a module of this kind that looks like `looks`; null: the kind's
  /// own variant, always.
  ModuleType (*variant)(const ModuleLooks& looks) = nullptr;
};

/// The rules kinds have registered. Registration runs while the program starts, from the
/// kinds' own translation units, so the libraries that hold them are linked whole.
class ModuleCardRules {
 public:
  /// Adds `rule`; a kind registers one rule (a second one for the same kind is ignored and
  /// false is returned).
  static bool Register(const ModuleCardRule& rule);
  /// The rule of `kind`, or the default rule (fallback caption, own variant).
  [[nodiscard]] static ModuleCardRule Find(ModuleType kind);

 private:
  static std::vector<ModuleCardRule>& Rules();
};

}  // namespace game

#define DEFUSE_MODULE_CARD_RULE_CONCAT_INNER(a, b) a##b
#define DEFUSE_MODULE_CARD_RULE_CONCAT(a, b) DEFUSE_MODULE_CARD_RULE_CONCAT_INNER(a, b)
/// Registers the card rule of a kind, at namespace scope in the kind's .cpp:
///   DEFUSE_MODULE_CARD_RULE(ModuleType::Switch, CardCaption::Label)
#define DEFUSE_MODULE_CARD_RULE(...)                                          \
  namespace {                                                                 \
  const bool DEFUSE_MODULE_CARD_RULE_CONCAT(g_moduleCardRule_, __COUNTER__) =    \
      ::game::ModuleCardRules::Register(::game::ModuleCardRule{__VA_ARGS__}); \
  }
