#pragma once
// The checks of what a player reads off a bomb's modules, part of `defuse-content validate`:
// what each module's card needs from its looks, and colours a player can tell apart (each
// module's against the bodies the bomb may wear, two modules of one kind as protanopes and
// deuteranopes see them).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "game/modules/base/module_looks.h"
#include "game/modules/base/module_type.h"

namespace engine {
class Object;
}  // namespace engine

namespace game {

class ModuleClass;

class ModuleLooksCheck {
 public:
  /// A module of the bomb as it is once awake, and where its file wrote it.
  struct Module {
    const engine::Object* object = nullptr;
    const ModuleClass* module = nullptr;
    ModuleType kind = ModuleType::None;
    ModuleLooks looks;
    std::string pointer;
  };
  /// A body the bomb may wear and the colour its modules are seen against.
  struct Body {
    std::string name;
    engine::Color color;
  };
  /// Receives each problem: the JSON pointer in the bomb's file and the message.
  using Reporter = std::function<void(const std::string& pointer, std::string message)>;

  // The contrasts a player needs (CIEDE2000): a module's colour against the body it sits on,
  // and two modules of one kind on one bomb as a protanope and a deuteranope see them,
  // unless their printed labels tell them apart.
  static constexpr double kMinBodyContrast = 15.0;
  static constexpr double kMinColorBlindContrast = 20.0;

  ModuleLooksCheck(std::filesystem::path contentDir, Reporter report);

  /// The colour modules are seen against on a body template: its "shell" part's, else the
  /// colour of its first surface; nothing for a body without surfaces.
  [[nodiscard]] static std::optional<engine::Color> BodyColor(const engine::Object& body);

  /// Runs every check on one bomb's modules and bodies.
  void CheckBomb(const std::vector<Module>& modules, const std::vector<Body>& bodies) const;

 private:
  void CheckCard(const Module& m) const;

  std::filesystem::path m_contentDir;
  Reporter m_report;
};

}  // namespace game
