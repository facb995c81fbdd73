#include "game/modules/base/color_letter_mark.h"

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/modules/base/color_blind_setting.h"

namespace game {

DEFUSE_COMPONENT_TYPE(ColorLetterMark)

namespace {

constexpr const char* kMarkObject = "color_letter";
// How far in front of the coloured part the letter floats, so that it is never inside it.
constexpr float kLift = 0.006F;

/// Dark ink on light colours, light ink on dark ones (by the colour's relative luminance).
engine::Color InkFor(engine::Color background) {
  const float luminance = 0.2126F * background.r + 0.7152F * background.g + 0.0722F * background.b;
  return luminance > 0.45F ? engine::Color{0.05F, 0.05F, 0.06F, 1.0F} : engine::Color{1.0F, 1.0F, 1.0F, 1.0F};
}

}  // namespace

ColorLetterMark& ColorLetterMark::Attach(engine::Object& module, const std::string& colorName, engine::Color color,
                                         engine::MeshRenderer* surface) {
  ColorLetterMark* mark = module.GetComponent<ColorLetterMark>();
  if (mark == nullptr) mark = module.AddComponent<ColorLetterMark>();
  mark->letter = ColorBlindSetting::LetterOf(colorName);
  mark->background = color;
  mark->surface = surface;
  if (engine::TextMesh* text = mark->m_text.get()) {
    text->text = mark->letter;
    text->color = InkFor(color);
  }
  return *mark;
}

void ColorLetterMark::Inject(engine::Container& container) {
  m_setting = container.Lookup<ColorBlindSetting>();
}

bool ColorLetterMark::shown() const {
  const ColorBlindSetting* setting = m_setting.get();
  return setting != nullptr && setting->enabled() && !letter.empty();
}

void ColorLetterMark::Update() {
  Show(shown());
}

void ColorLetterMark::Show(bool visible) {
  engine::TextMesh* text = m_text.get();
  if (text == nullptr) {
    if (!visible) return;
    engine::Object* printed = world().CreateObject(kMarkObject, &object());
    printed->SetLayer(object().layer());
    text = printed->AddComponent<engine::TextMesh>();
    text->text = letter;
    text->characterSize = characterSize;
    text->bold = true;
    text->color = InkFor(background);
    m_text = text;
    // In front of the middle of the coloured part, upright in the module's own plane.
    engine::Vec3 front = object().transform().position();
    if (const engine::MeshRenderer* part = surface.get()) {
      const engine::MeshBounds bounds = part->bounds();
      front = (bounds.min + bounds.max) * 0.5F;
      front.z = bounds.min.z;
    }
    printed->transform().SetPosition(front);
    printed->transform().SetLocalPosition(printed->transform().localPosition() + engine::Vec3(0.0F, 0.0F, -kLift));
  }
  if (text->object().activeSelf() != visible) text->object().SetActive(visible);
}

}  // namespace game
