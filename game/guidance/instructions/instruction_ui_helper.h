#pragma once

#include <optional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/guidance/instructions/instruction_step_item.h"
#include "game/guidance/instructions/instruction_step_item_open_crate.h"
#include "game/levels/controller/i_instruction_panel.h"
#include "game/modules/base/module_type.h"

namespace game {

class IInstructionCrate;
class ModuleClass;

/// One card of the instruction panel: a step card naming one module to solve, or a crate
/// card listing the modules that open a crate. A card shows its number, one variant
/// (InstructionStepItem) chosen by the module's kind, and, over it, a cover while earlier
/// steps come first and a check mark once its step is solved, after which it shrinks away.
///
/// Cards are numbered by a class-wide counter that every new card increments and the level
/// controller zeroes before building a bomb's cards; a card takes the counter's value when
/// it is filled, so crate cards built first push the step numbers up.
class InstructionUIHelper : public engine::Component {
  DEFUSE_COMPONENT(InstructionUIHelper)

 public:
  // ---- scene data ------------------------------------------------------------------------
  engine::Color m_defaultTextBgColor = engine::Color(0.12F, 0.14F, 0.19F, 1.0F);
  engine::Color m_defaultTextColor = engine::Color::White();
  engine::Color m_selectTextBgColor = engine::Color(1.0F, 0.8F, 0.1F, 1.0F);
  engine::Color m_selectTextColor = engine::Color::Black();
  engine::Ref<engine::Image> m_backgroundImage;
  engine::Ref<engine::Image> numberBgImage;
  engine::Ref<engine::Text> number;
  std::vector<engine::Ref<InstructionStepItem>> itens;
  std::vector<engine::Ref<engine::Object>> m_SelectBgRectTransforms;
  engine::Ref<engine::Object> hideElement;
  engine::Ref<engine::Object> checkMark;
  engine::Ref<InstructionStepItemOpenCrate> openCrate;
  float m_HideInstructionStepDuration = 0.5F;
  /// Where variants added to the card (AddVariant) are placed; the card itself when unset.
  engine::Ref<engine::Object> variantsParent;

  template <typename T>
  static void DescribeFields(T& t) {
    t("m_defaultTextBgColor", &InstructionUIHelper::m_defaultTextBgColor)(
        "m_defaultTextColor", &InstructionUIHelper::m_defaultTextColor)("m_selectTextBgColor",
                                                                        &InstructionUIHelper::m_selectTextBgColor)(
        "m_selectTextColor", &InstructionUIHelper::m_selectTextColor)("m_backgroundImage",
                                                                      &InstructionUIHelper::m_backgroundImage)(
        "numberBgImage", &InstructionUIHelper::numberBgImage)("number", &InstructionUIHelper::number)(
        "itens", &InstructionUIHelper::itens)("m_SelectBgRectTransforms",
                                              &InstructionUIHelper::m_SelectBgRectTransforms)(
        "hideElement", &InstructionUIHelper::hideElement)("checkMark", &InstructionUIHelper::checkMark)(
        "openCrate", &InstructionUIHelper::openCrate)("m_HideInstructionStepDuration",
                                                      &InstructionUIHelper::m_HideInstructionStepDuration)(
        "variantsParent", &InstructionUIHelper::variantsParent);
  }

  // ---- the class-wide card counter ----------------------------------------------------------
  /// Cards created since the last reset (step and crate cards alike).
  static int instanciatedInstructions;
  static void ResetInstructionsCounter() { instanciatedInstructions = 0; }

  // ---- filling --------------------------------------------------------------------------------
  /// Adds a copy of the variants in `variantTemplate` (a card variant file beside a module
  /// prefab) to this card's variants, hidden until a module of their kind is shown.
  void AddVariant(const engine::Object& variantTemplate);
  /// Fills a step card for `module` (null: the screws variant) at order position `order`;
  /// the card's number comes from the class-wide counter, not from the order position.
  void SetupInfo(ModuleClass* module, int order);
  /// Fills a crate card with the crate's modules, once per crate: a crate whose cards are
  /// built already leaves this card untouched.
  void SetupOpenCrate(IInstructionCrate& crate);
  /// Hides every variant.
  void DisableUIs();
  /// Lists one more grouped switch or toggle on the current crate variant.
  void AddInfo(const std::string& info);
  /// The card background (the current visual setting's card colour).
  void SetCardBackground(engine::Color color);
  /// Applies the card background given by the panel, when it gave one.
  void SetupMapSettings();

  // ---- states -------------------------------------------------------------------------------------
  /// Shows the check mark and shrinks the card to nothing over m_HideInstructionStepDuration,
  /// keeping the surrounding layout in step; the card is then hidden.
  void ShowCheckMark();
  /// Covers the card (its step comes later); Unhide removes the cover.
  void Hide();
  void Unhide();
  void SelectStepItem();
  void UnselectStepItem();

  // ---- reading --------------------------------------------------------------------------------------
  [[nodiscard]] int Number() const { return m_number; }
  [[nodiscard]] bool IsChecked() const { return m_checked; }
  [[nodiscard]] bool IsCovered() const;
  [[nodiscard]] bool IsCrateCard() const { return m_crateCard; }
  [[nodiscard]] InstructionStepItem* currentItem() const { return m_currentItem.get(); }
  /// The crate variant standing for each crate module (null where a module joined the group
  /// of the one before it).
  [[nodiscard]] const std::vector<engine::Ref<InstructionStepItem>>& CrateInstructionStepItems() const {
    return m_CrateInstructionStepItems;
  }
  /// The card as a player reads it.
  [[nodiscard]] InstructionCardState State() const;

  void Awake() override;
  /// A card that becomes visible is shown at full scale.
  void OnEnable() override;

 private:
  /// What both kinds of fill start with: a plain, unchecked, unselected card with the panel's
  /// background, the counter's number and no variant shown.
  void BeginFill(bool crateCard);
  /// The variant made for `kind`, or null when the template has none.
  [[nodiscard]] InstructionStepItem* ItemFor(ModuleType kind) const;
  void SetNumber(int value);
  /// The variants and the number badge, hidden while a checked card shrinks away.
  void SetShrinkingContentVisible(bool visible);
  /// Hides each text under `root` whose rectangle can no longer hold one line of it.
  static void HideTextsLargerThanTheirRects(engine::Object* root);
  void ApplyNumberColors(engine::Color bg, engine::Color fg);

  engine::Ref<InstructionStepItem> m_currentItem;
  std::vector<engine::Ref<InstructionStepItem>> m_CrateInstructionStepItems;
  std::optional<engine::Color> m_cardBackground;
  engine::Tween m_tweener;
  ModuleType m_kind = ModuleType::None;
  int m_number = 0;
  bool m_checked = false;
  bool m_crateCard = false;
};

}  // namespace game
