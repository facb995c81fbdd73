#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/module_class.h"

namespace game {

/// A small dial (kind TestDial), made to show what a module kind takes and played only by
/// test content: a knob turned one mark further by each tap (after the last mark it comes
/// back to 0), a read-out showing the mark it points at, and a set button. The card names
/// the mark to set; setting the dial there completes the module, setting it at any other
/// mark only fails it, which costs nothing: the player turns on and sets again.
class TestDial : public ModuleClass {
  DEFUSE_COMPONENT(TestDial)

 public:
  // ---- scene data -------------------------------------------------------------------------
  /// Turned by a tap; it takes the rotation of the mark it points at.
  engine::Ref<engine::Object> knob;
  engine::Ref<engine::Object> setButton;
  /// Shows the mark the knob points at.
  engine::Ref<engine::TextMesh> readout;
  /// Marks around the dial (at least 1).
  int marks = 10;
  /// The mark the card asks for.
  int targetMark = 0;
  /// The mark the knob points at (in content: where it starts).
  int mark = 0;

  template <typename T>
  static void DescribeFields(T& t) {
    DescribeModuleFields(t);
    t("knob", &TestDial::knob)("setButton", &TestDial::setButton)("readout", &TestDial::readout)(
        "marks", &TestDial::marks)("targetMark", &TestDial::targetMark)("mark", &TestDial::mark);
  }

  /// The kind is fixed from the start, so that the content validator sees it on the prefab.
  TestDial() { moduleType = ModuleType::TestDial; }

  void Awake() override;
  void Interact(engine::Object& hit) override;
  /// Back at the mark it started at.
  void ResetModule() override;
  /// The card's text is the mark to set.
  [[nodiscard]] ModuleLooks GetLooks() const override;
  /// Tap the knob until the read-out shows the card's mark, then tap the set button.
  [[nodiscard]] SolveHint GetSolveHint() const override;

 private:
  /// Turns the knob to `mark` and writes it on the read-out.
  void ShowMark();

  int m_startMark = 0;
};

}  // namespace game
