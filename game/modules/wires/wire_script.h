#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/modules/base/module_class.h"

namespace engine {
class MeshRenderer;
}

namespace game {

/// A wire that is cut with one tap. Its colour is what the instruction card shows; cutting a
/// wire the card did not ask for is judged by the level controller, never here.
///
/// The module's own object is its only interactable part, so the object needs a collider
/// that covers the wire. With tools in use the cutter must be in hand.
class WireScript : public ModuleClass {
  DEFUSE_COMPONENT(WireScript)

 public:
  /// The whole wire, shown until it is cut.
  engine::Ref<engine::Object> normalVersionMesh;
  /// The wire in two parts, shown once it is cut.
  engine::Ref<engine::Object> cutVersionMesh;
  /// The wire's colour: it tints the card picture and the renderers in `colorRenderers`.
  engine::Color color = engine::Color::White();
  /// The colour's name as a player would say it ("RED"); reported with the looks.
  std::string colorName;
  /// Renderers that wear the wire's colour (the insulation of both looks).
  std::vector<engine::Ref<engine::MeshRenderer>> colorRenderers;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("normalVersionMesh", &WireScript::normalVersionMesh)("cutVersionMesh", &WireScript::cutVersionMesh)(
        "color", &WireScript::color)("colorName", &WireScript::colorName)("colorRenderers",
                                                                          &WireScript::colorRenderers);
  }

  /// Sets the kind, makes the own object the only interactable part and paints the wire.
  void Awake() override;

  void Interact(engine::Object& hit) override;
  /// The tutorial cuts the wire for the player, whatever tool is in hand.
  void Demine() override;
  void ResetModule() override;
  [[nodiscard]] ModuleLooks GetLooks() const override;

  /// Swaps the whole look for the cut one.
  void CutWire();

 private:
  /// Completion, the cut look, the tip cleared and the cut sound.
  void Cut();
  void ShowLook(bool isCut);
};

}  // namespace game
