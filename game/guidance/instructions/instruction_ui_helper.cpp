/*
 * Fills one instruction card, moves it through its covered, selected and solved states, and
 * reports it as a player reads it. SetupInfo and SetupOpenCrate both start with BeginFill, which
 * clears the previous look and takes the number from the shared counter, so the card must be
 * counted before it is filled. After that m_currentItem holds the variant of a step card, while
 * m_CrateInstructionStepItems holds those of a crate card, and State reads whichever applies.
 * ShowCheckMark ends the card's life in the row with a tween that shrinks it and then deactivates
 * it.
 */
#include "game/guidance/instructions/instruction_ui_helper.h"

#include <algorithm>
#include <memory>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweener.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"
#include "game/guidance/instructions/card_content.h"
#include "game/guidance/instructions/i_instruction_crate.h"
#include "game/modules/base/module_class.h"

namespace game {

int InstructionUIHelper::instanciatedInstructions = 0;

namespace {

void SetActive(const engine::Ref<engine::Object>& object, bool active) {
  if (engine::Object* o = object.get()) o->SetActive(active);
}

/// Lays out the card's siblings again at once, so that the row closes up frame by frame
/// while a solved card shrinks.
void RebuildParentLayout(engine::Object& card) {
  engine::Object* parent = card.parent();
  if (!parent) return;
  if (auto* rect = parent->GetComponent<engine::RectTransform>())
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
}

/// Makes `item` ready to be filled: no text, no tint, no picture.
void ResetItem(InstructionStepItem& item) {
  item.ClearText();
  item.ResetLooks();
}

}  // namespace

void InstructionUIHelper::Awake() {
  // The template's number colours are the unselected ones until a card is filled.
  ApplyNumberColors(m_defaultTextBgColor, m_defaultTextColor);
}

// A finished shrink leaves the scale at zero, so a card activated again would stay invisible
// without this.
void InstructionUIHelper::OnEnable() {
  transform().SetLocalScale(engine::Vec3(1.0F));
}

// ---- filling ---------------------------------------------------------------------------------

InstructionStepItem* InstructionUIHelper::ItemFor(ModuleType kind) const {
  // The last variant of a kind wins, should a template hold two.
  for (auto it = itens.rbegin(); it != itens.rend(); ++it) {
    // AddVariant appends to the list, so searching from the back lets an added variant take the
    // place of the template's own for the same kind.
    if (InstructionStepItem* item = it->get(); item && item->moduleType == kind) return item;
  }
  return nullptr;
}

void InstructionUIHelper::AddVariant(const engine::Object& variantTemplate) {
  engine::Object* parent = variantsParent.get();
  // Without a variantsParent the copy goes straight under the card, where
  // SetShrinkingContentVisible does not reach it.
  engine::Object* copy = world().Instantiate(variantTemplate, parent ? parent : &object());
  if (!copy) return;
  for (InstructionStepItem* item : copy->GetComponentsInChildren<InstructionStepItem>(true)) {
    item->object().SetActive(false);
    itens.emplace_back(item);
  }
}

void InstructionUIHelper::DisableUIs() {
  for (const auto& item : itens) {
    if (InstructionStepItem* i = item.get()) i->object().SetActive(false);
  }
  if (InstructionStepItemOpenCrate* crate = openCrate.get()) crate->object().SetActive(false);
}

void InstructionUIHelper::BeginFill(bool crateCard) {
  m_crateCard = crateCard;
  m_checked = false;
  // Brings back the variants and badge that an earlier ShowCheckMark may have hidden.
  SetShrinkingContentVisible(true);
  UnselectStepItem();
  SetupMapSettings();
  SetNumber(instanciatedInstructions);
  DisableUIs();
  // Cleared so that a fill which finds no variant reads as an empty card and not as the previous
  // module.
  m_currentItem.Reset();
}

void InstructionUIHelper::SetupInfo(ModuleClass* module, int /*order*/) {
  BeginFill(false);

  CardContent content;
  if (!module) {
    // A step without a module: the screws that hold the bomb's cover.
    m_kind = ModuleType::Screws;
    content.variant = ModuleType::Screws;
  } else {
    m_kind = module->moduleType;
    content = DescribeCard(module->moduleType, module->GetLooks());
  }
  // The card keeps its number and kind but shows no variant; the same holds when the template has
  // none for this kind.
  if (content.variant == ModuleType::None) return;
  InstructionStepItem* item = ItemFor(content.variant);
  if (!item) return;

  m_currentItem = item;
  // AppendText adds to what is there, so the old caption has to go first.
  ResetItem(*item);
  item->AppendText(content.text);
  if (content.tint) item->ColorImage(*content.tint);
  item->SetPicture(content.picture);
  item->object().SetActive(true);
}

void InstructionUIHelper::SetupOpenCrate(IInstructionCrate& crate) {
  // Tested before BeginFill so that a card already showing something keeps its number and
  // variants.
  if (crate.usedInstructions()) return;
  crate.SetUsedInstructions(true);

  BeginFill(true);
  m_CrateInstructionStepItems.clear();

  InstructionStepItemOpenCrate* container = openCrate.get();
  InstructionStepItem* base = container ? container->baseItem.get() : nullptr;
  if (!base) return;

  const std::vector<ModuleClass*> modules = crate.CrateModules();
  // One slot per module, so indices match the crate's order. Two grouped toggles followed by a
  // module of another kind give a variant, null, and a second variant.
  m_CrateInstructionStepItems.resize(modules.size());
  InstructionStepItem* current = base;
  ResetItem(*current);
  for (size_t i = 0; i < modules.size(); ++i) {
    ModuleClass* module = modules[i];
    // A null module leaves its slot empty and the current variant unchanged for the next
    // comparison.
    if (!module) continue;
    const ModuleLooks looks = module->GetLooks();
    // A crate card names each module by its label; a module without one is named the way its
    // own step card would name it.
    const std::string caption = looks.label.empty() ? DescribeCard(module->moduleType, looks).text : looks.label;
    if (i > 0) {
      // The test looks at the variant being extended, whose kind and groupInfo come from the
      // module that opened the group. A module that joins adds only its caption; the tint and
      // picture stay those of the first.
      if (current->moduleType == module->moduleType && current->groupInfo) {
        m_currentItem = current;
        AddInfo(caption);
        continue;
      }
      engine::Object* copy = world().Instantiate(base->object(), &container->object());
      current = copy ? copy->GetComponent<InstructionStepItem>() : nullptr;
      if (!current) return;
      // The base was already filled for an earlier module, so the copy may carry that module's
      // tint. The authored colour has to be taken over before ResetItem, which restores the icon
      // from it.
      current->AdoptUntintedColor(*base);
      ResetItem(*current);
    }
    // Crate variants are copies of one base, so the kind is written here; the next module is
    // compared with it to decide on grouping.
    current->moduleType = module->moduleType;
    current->SetPicture(looks.picture);
    current->AppendText(caption);
    if (looks.color) current->ColorImage(*looks.color);
    current->groupInfo = module->groupInfo;
    current->object().SetActive(true);
    m_CrateInstructionStepItems[i] = current;
    m_currentItem = current;
  }
  // The card as a whole takes the kind of its first module, or None when the crate is empty or
  // that module is null.
  m_kind = m_CrateInstructionStepItems.empty() || !m_CrateInstructionStepItems.front()
               ? ModuleType::None
               : m_CrateInstructionStepItems.front()->moduleType;
  container->object().SetActive(true);
}

void InstructionUIHelper::AddInfo(const std::string& info) {
  InstructionStepItem* item = m_currentItem.get();
  // Only a variant marked as a group accepts further names.
  if (!item || !item->groupInfo) return;
  if (item->moduleType == ModuleType::Toggle || item->moduleType == ModuleType::Switch) item->AppendText(info);
}

void InstructionUIHelper::SetCardBackground(engine::Color color) {
  // Kept as well as applied, because BeginFill applies it again on each fill.
  m_cardBackground = color;
  SetupMapSettings();
}

void InstructionUIHelper::SetupMapSettings() {
  if (!m_cardBackground) return;
  if (engine::Image* bg = m_backgroundImage.get()) bg->color = *m_cardBackground;
}

void InstructionUIHelper::SetNumber(int value) {
  m_number = value;
  if (engine::Text* text = number.get()) text->text = std::to_string(value);
}

// ---- states ------------------------------------------------------------------------------------

void InstructionUIHelper::ShowCheckMark() {
  m_checked = true;
  SetActive(checkMark, true);
  // A second call would otherwise leave two tweens writing the same size and scale.
  m_tweener.Kill();

  auto* rect = GetComponent<engine::RectTransform>();
  // With no rectangle to shrink, the card disappears at once.
  if (!rect) {
    object().SetActive(false);
    return;
  }
  // Taken before the tween starts: each frame computes its size from this value, so the shrink
  // does not compound.
  const engine::Vec2 fullSize = rect->sizeDelta;
  const float duration = std::max(0.0F, m_HideInstructionStepDuration);
  // The card's words would wrap ever narrower as it shrinks and spill out of it: only the
  // check mark shrinks with the card.
  SetShrinkingContentVisible(false);
  // The tween runs on the share of the shrink time gone by: the card's scale follows it
  // linearly while its size eases out to nothing.
  auto progress = std::make_shared<float>(0.0F);
  // The tween outlives this call, so it holds a reference that is tested on each step and not the
  // bare pointer.
  engine::Ref<engine::RectTransform> card(rect);
  m_tweener = engine::Tweener::Of(world())
                  .To([progress] { return *progress; },
                      [this, progress, card, fullSize](float t) {
                        *progress = t;
                        engine::RectTransform* r = card.get();
                        if (!r) return;
                        // Halfway, at t = 0.5, OutQuad gives 0.75: the size is down to a quarter
                        // while the scale is still one half.
                        r->sizeDelta = fullSize * (1.0F - engine::Evaluate(engine::Ease::OutQuad, t));
                        transform().SetLocalScale(engine::Vec3(1.0F - t));
                        RebuildParentLayout(object());
                        // Runs after the new size and layout are set, since it measures the
                        // rectangles as they now are.
                        HideTextsLargerThanTheirRects(checkMark.get());
                      },
                      1.0F, duration)
                  .SetEase(engine::Ease::Linear)
                  .SetTarget(*this)
                  .OnComplete([this] {
                    // Deactivated before the last layout pass, so that the row is laid out without
                    // this card.
                    object().SetActive(false);
                    RebuildParentLayout(object());
                  });
}

void InstructionUIHelper::SetShrinkingContentVisible(bool visible) {
  SetActive(variantsParent, visible);
  if (engine::Image* badge = numberBgImage.get()) badge->object().SetActive(visible);
  // Done whichever way `visible` goes: an earlier shrink may have switched these texts off one by
  // one, and the check mark needs them again.
  if (engine::Object* mark = checkMark.get()) {
    for (engine::Text* text : mark->GetComponentsInChildren<engine::Text>(true)) text->object().SetActive(true);
  }
}

void InstructionUIHelper::HideTextsLargerThanTheirRects(engine::Object* root) {
  if (!root) return;
  for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
    auto* rect = text->GetComponent<engine::RectTransform>();
    if (!rect) continue;
    const engine::Rect r = rect->rect();
    // The font size stands for the room one line needs: at size 24, a rectangle 100 wide and 20
    // high hides its text.
    if (r.width < text->fontSize || r.height < text->fontSize) text->object().SetActive(false);
  }
}

void InstructionUIHelper::Hide() {
  SetActive(hideElement, true);
}

void InstructionUIHelper::Unhide() {
  SetActive(hideElement, false);
}

bool InstructionUIHelper::IsCovered() const {
  const engine::Object* cover = hideElement.get();
  return cover && cover->activeSelf();
}

void InstructionUIHelper::SelectStepItem() {
  for (const auto& frame : m_SelectBgRectTransforms) SetActive(frame, true);
  ApplyNumberColors(m_selectTextBgColor, m_selectTextColor);
}

void InstructionUIHelper::UnselectStepItem() {
  // Undoes both halves of SelectStepItem, the frames and the number colours; BeginFill relies on
  // it for a plain card.
  for (const auto& frame : m_SelectBgRectTransforms) SetActive(frame, false);
  ApplyNumberColors(m_defaultTextBgColor, m_defaultTextColor);
}

void InstructionUIHelper::ApplyNumberColors(engine::Color bg, engine::Color fg) {
  if (engine::Image* image = numberBgImage.get()) image->color = bg;
  if (engine::Text* text = number.get()) text->color = fg;
}

// ---- reading ---------------------------------------------------------------------------------------

InstructionCardState InstructionUIHelper::State() const {
  InstructionCardState state;
  state.number = m_number;
  state.kind = m_kind;
  state.checked = m_checked;
  state.crate = m_crateCard;
  // A player cannot read a card that is covered, nor one the panel does not show; a solved
  // card counts as read whether or not it has shrunk away yet.
  state.hidden = IsCovered() || (!m_checked && !object().activeInHierarchy());
  if (m_crateCard) {
    for (const auto& entry : m_CrateInstructionStepItems) {
      const InstructionStepItem* item = entry.get();
      // Empty slots belong to modules that joined a group or were null, so there can be fewer
      // entries than modules.
      if (!item) continue;
      const std::string text = item->CaptionText();
      state.entries.push_back({item->moduleType, text, item->Tint()});
      // Captions are joined with single spaces, "RED" and "BLUE" reading "RED BLUE"; the tint and
      // picture come from the first entry that has one.
      if (!text.empty()) state.text += (state.text.empty() ? "" : " ") + text;
      if (!state.tint) state.tint = item->Tint();
      if (state.picture.empty()) state.picture = item->Picture();
    }
    return state;
  }
  if (const InstructionStepItem* item = m_currentItem.get()) {
    state.text = item->CaptionText();
    state.tint = item->Tint();
    state.picture = item->Picture();
  }
  return state;
}

DEFUSE_COMPONENT_TYPE(InstructionUIHelper)

}  // namespace game
