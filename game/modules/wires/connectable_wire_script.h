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

/// A loose wire that one tap plugs into its socket. Any tool does; it makes no sound of its
/// own. The parts to tap come from content; when content lists none the module's own
/// object is the part.
class ConnectableWireScript : public ModuleClass {
  DEFUSE_COMPONENT(ConnectableWireScript)

 public:
  /// The wire hanging loose beside its socket.
  engine::Ref<engine::Object> _normalVersionMesh;
  /// The wire with its plug seated in the socket.
  engine::Ref<engine::Object> _connectedVersionMesh;
  /// The wire's colour, reported with the looks and worn by `colorRenderers`.
  engine::Color color = engine::Color::White();
  /// The colour's name as the card prints it ("RED"); plugs of one bomb differ by it.
  std::string colorName;
  /// Renderers that wear the wire's colour (the cable and plug sleeve of both looks).
  std::vector<engine::Ref<engine::MeshRenderer>> colorRenderers;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("_normalVersionMesh", &ConnectableWireScript::_normalVersionMesh)(
        "_connectedVersionMesh", &ConnectableWireScript::_connectedVersionMesh)("color", &ConnectableWireScript::color)(
        "colorName", &ConnectableWireScript::colorName)("colorRenderers", &ConnectableWireScript::colorRenderers);
  }

  void Awake() override;
  void Interact(engine::Object& hit) override;
  void ResetModule() override;
  [[nodiscard]] ModuleLooks GetLooks() const override;

  /// Shows the plugged look (true) or the loose one (false).
  void SetWiresConnectable(bool isConnect);
};

}  // namespace game
