/*
 * Reports codes that a bomb's keypads cannot type or its lock drums cannot show. CheckCodeModules
 * sorts the modules by their dynamic type into the keypad or the lock check, and both checks look
 * up the code's source through Provider. They then compare the range of codes that source can give
 * with the keys or drums. Nothing is stored or changed: each problem goes out through the caller's
 * reporter at the module's JSON pointer, and one module may give several.
 */
#include "apps/defuse-content/code_modules_check.h"

#include <string>

#include <fmt/format.h>

#include "engine/core/object.h"
#include "game/guidance/instructions/card_content.h"
#include "game/modules/codes/cylinder_locks.h"
#include "game/modules/codes/keypad_script.h"
#include "game/modules/codes/password_provider_lookup.h"

namespace game {

namespace {

/// The provider a module names, or a problem when it names an object that provides nothing.
const IPasswordProvider* Provider(const ModuleLooksCheck::Module& m, const engine::Ref<engine::Object>& holder,
                                  const ModuleLooksCheck::Reporter& report) {
  // An unset holder is a valid setup, so it gives null without a report; callers skip their
  // provider checks on null either way.
  if (!holder.get()) return nullptr;
  const IPasswordProvider* provider = FindPasswordProvider(holder);
  if (!provider) {
    report(m.pointer, fmt::format("module \"{}\" takes its code from \"{}\", which provides none (no component of it "
                                  "is a code provider)",
                                  m.object->name, holder->name));
  }
  return provider;
}

// A keypad without a fixed code draws one when it is created, within its keys when
// `m_RandoMaxNumber` is.
void CheckKeypad(const ModuleLooksCheck::Module& m, const KeypadScript& keypad,
                 const ModuleLooksCheck::Reporter& report) {
  const int keys = keypad.KeyCount();
  // One number is both the code's length and its highest digit, so 6 on 4 keys fails twice over. A
  // fixed code is examined only once this number fits.
  if (keypad.m_RandoMaxNumber < 1 || keypad.m_RandoMaxNumber > keys) {
    report(m.pointer, fmt::format("keypad \"{}\" draws codes of {} digits from 1 to {}, but it has {} keys",
                                  m.object->name, keypad.m_RandoMaxNumber, keypad.m_RandoMaxNumber, keys));
  } else if (const std::string problem = keypad.m_password.empty() ? "" : keypad.CodeProblem(); !problem.empty()) {
    report(m.pointer, fmt::format("keypad \"{}\": {}", m.object->name, problem));
  }
  // Every code the provider can give, not only the one it would draw now.
  if (const IPasswordProvider* provider = Provider(m, keypad.m_passwordProvider, report)) {
    const PossiblePasswords codes = provider->Possible();
    if (codes.length > 0 && (codes.lowest < 1 || codes.highest > keys)) {
      // When both ends are out of range the low one is named; with 1 to 7 on 4 keys it is the 7.
      const int digit = codes.lowest < 1 ? codes.lowest : codes.highest;
      report(m.pointer, fmt::format("keypad \"{}\" takes {} from \"{}\", but none of its keys (1 to {}) types '{}'",
                                    m.object->name, codes.text, keypad.m_passwordProvider->name, keys, digit));
    }
  }
}

void CheckLocks(const ModuleLooksCheck::Module& m, const CylinderLocks& row, const ModuleLooksCheck::Reporter& report) {
  // A missing parent counts as zero drums and is reported below instead of being dereferenced.
  const engine::Object* parent = row._cylinderLocksParent.get();
  const size_t drums = parent ? parent->childCount() : 0;
  const NumberBounds& bounds = row._numberBounds;
  if (bounds.x != 1 || bounds.y < 1 || bounds.y > 9) {
    report(m.pointer, fmt::format("lock row \"{}\" has the numbers {} to {}: drums count from 1 to a digit (1 to 9), "
                                  "as codes are drawn",
                                  m.object->name, bounds.x, bounds.y));
  }
  if (drums == 0) report(m.pointer, fmt::format("lock row \"{}\" has no drums", m.object->name));
  const IPasswordProvider* provider = Provider(m, row.m_passwordProvider, report);
  if (!provider) return;
  const PossiblePasswords codes = provider->Possible();
  // Only a shortage is a problem: "12" on 3 drums is reported, while a longer code passes here.
  if (codes.length < drums) {
    report(m.pointer, fmt::format("lock row \"{}\" has {} drums, but {} from \"{}\" has {} digits", m.object->name,
                                  drums, codes.text, row.m_passwordProvider->name, codes.length));
  }
  // A drawn code is known only by its range, so its two ends are tested; a fixed one is left to
  // the loop, which can name the position.
  if (codes.fixed.empty() && codes.length > 0 && (!bounds.Contains(codes.lowest) || !bounds.Contains(codes.highest))) {
    report(m.pointer, fmt::format("lock row \"{}\": {} from \"{}\" may hold digits off its drums ({} to {})",
                                  m.object->name, codes.text, row.m_passwordProvider->name, bounds.x, bounds.y));
  }
  const std::string& code = codes.fixed;
  for (size_t i = 0; i < code.size() && i < drums; ++i) {
    // A character that is no digit becomes -1, below a range that starts at 1, and is reported
    // like a digit off the drums.
    const int digit = code[i] >= '0' && code[i] <= '9' ? code[i] - '0' : -1;
    if (!bounds.Contains(digit)) {
      report(m.pointer, fmt::format("lock row \"{}\": digit {} of the code \"{}\" from \"{}\" is not on its drums ({} "
                                    "to {})",
                                    m.object->name, i + 1, code, row.m_passwordProvider->name, bounds.x, bounds.y));
      // One report per code is enough: "136" on drums 1 to 5 stops at i = 2, reported as digit 3.
      break;
    }
  }
}

}  // namespace

void CheckCodeModules(const std::vector<ModuleLooksCheck::Module>& modules, const ModuleLooksCheck::Reporter& report) {
  for (const ModuleLooksCheck::Module& m : modules) {
    if (const auto* keypad = dynamic_cast<const KeypadScript*>(m.module)) CheckKeypad(m, *keypad, report);
    if (const auto* row = dynamic_cast<const CylinderLocks*>(m.module)) CheckLocks(m, *row, report);
  }
  // Two of a kind whose cards read alike are reported with every other kind (ModuleLooksCheck).
}

}  // namespace game
