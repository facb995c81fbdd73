/*
 * Checks whether a player can match the cards to the modules of one bomb. CheckBomb runs the
 * checks on single cards, hands the code and mechanical modules to their own checks with the same
 * reporter, and then makes three comparisons: module colours against the bodies, cards of one kind
 * against each other, and colours of one kind as seen with two colour vision deficiencies.
 * BodyColor supplies a body's colour from its renderers. The checks are independent, so one module
 * can be reported several times.
 */
#include "apps/defuse-content/module_looks_check.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "apps/defuse-content/code_modules_check.h"
#include "apps/defuse-content/color_vision.h"
#include "apps/defuse-content/mechanical_modules_check.h"
#include "engine/core/object.h"
#include "engine/render/mesh_renderer.h"
#include "game/guidance/instructions/card_content.h"
#include "game/modules/base/module_class.h"
#include "game/modules/buttons/button_module_script.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// The object name that BodyColor prefers; a body part named otherwise counts only if its renderer
// is met first.
constexpr const char* kBodyShell = "shell";

/// "#d42a2a", as content writes colours.
std::string Hex(const engine::Color& c) {
  // Clamping keeps each channel to two hex digits: 1.2 becomes 255, written "ff", and 0.5 gives
  // 127.5, rounded to 128, written "80".
  const auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F)); };
  return fmt::format("#{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b));
}

/// How a module is named in messages: its colour's name, else its object's.
std::string ShownName(const ModuleLooksCheck::Module& m) {
  return m.looks.colorName.empty() ? m.object->name : m.looks.colorName;
}

}  // namespace

ModuleLooksCheck::ModuleLooksCheck(std::filesystem::path contentDir, Reporter report)
    : m_contentDir(std::move(contentDir)), m_report(std::move(report)) {}

// Takes the material colour of the renderer on the shell object, else that of the first renderer
// visited. Inactive objects are left out, and a body with no active renderer gives no colour.
std::optional<engine::Color> ModuleLooksCheck::BodyColor(const engine::Object& body) {
  std::optional<engine::Color> first;
  std::optional<engine::Color> shell;
  body.Visit(/*includeInactive=*/false, [&](const engine::Object& object) {
    if (const auto* surface = object.GetComponent<engine::MeshRenderer>()) {
      if (!first) first = surface->material.color;
      if (object.name == kBodyShell) shell = surface->material.color;
    }
    return !shell.has_value();
  });
  return shell ? shell : first;
}

void ModuleLooksCheck::CheckBomb(const std::vector<Module>& modules, const std::vector<Body>& bodies) const {
  for (const Module& m : modules) CheckCard(m);
  CheckCodeModules(modules, m_report);
  MechanicalModulesCheck(m_report).CheckBomb(modules);

  // Holds pointers into modules, which stays unchanged during the call. Only modules with a colour
  // get in, so the loops below can dereference looks.color without testing it.
  std::vector<const Module*> coloured;
  for (const Module& m : modules) {
    if (m.looks.color) coloured.push_back(&m);
  }
  for (const Module* m : coloured) {
    for (const Body& body : bodies) {
      const double contrast = ColorVision::Difference(*m->looks.color, body.color);
      // The limit itself passes. Each module is measured against each body, so one colour can be
      // reported once per body.
      if (contrast >= kMinBodyContrast) continue;
      m_report(m->pointer,
               fmt::format("module \"{}\" ({} {}) is hard to see on {} ({}): CIEDE2000 difference {:.1f}, at least {} "
                           "is needed",
                           m->object->name, ShownName(*m), Hex(*m->looks.color), body.name, Hex(body.color), contrast,
                           kMinBodyContrast));
    }
  }
  // Two modules of one kind whose cards read the same: a card could mean either.
  for (size_t i = 0; i < modules.size(); ++i) {
    for (size_t j = i + 1; j < modules.size(); ++j) {
      const Module& a = modules[i];
      const Module& b = modules[j];
      // Kinds with look-alike rules of their own are left out, or their pairs would be reported
      // twice.
      if (a.kind != b.kind || a.kind == ModuleType::None || MechanicalModulesCheck::TellsLookalikes(a.kind)) continue;
      const CardContent ca = DescribeCard(a.kind, a.looks);
      const CardContent cb = DescribeCard(b.kind, b.looks);
      // Tints differ when only one card has one, or when the largest gap in a channel exceeds 0.2.
      // Red 0.8 against 0.7 with equal green and blue still counts as the same tint; 0.8 against
      // 0.5 does not.
      const bool tintsDiffer =
          ca.tint.has_value() != cb.tint.has_value() ||
          (ca.tint && std::max({std::abs(ca.tint->r - cb.tint->r), std::abs(ca.tint->g - cb.tint->g),
                                std::abs(ca.tint->b - cb.tint->b)}) > 0.2F);
      // One difference is enough to tell the cards apart, so a pair is reported only when variant,
      // text, tint and picture all agree.
      if (ca.variant != cb.variant || ca.text != cb.text || tintsDiffer || ca.picture != cb.picture) continue;
      // Names the kind the way its serializer writes it; a value that is not a string is dumped as
      // JSON instead.
      const engine::Json kindName = engine::Serializer<ModuleType>::Write(a.kind);
      m_report(b.pointer, fmt::format("modules \"{}\" and \"{}\" are both {} and their cards read alike (\"{}\"): a "
                                      "card cannot tell which one it asks for (give them different colours, labels or "
                                      "texts)",
                                      a.object->name, b.object->name,
                                      kindName.is_string() ? kindName.get<std::string>() : kindName.dump(), ca.text));
    }
  }
  using D = ColorVision::Deficiency;
  for (size_t i = 0; i < coloured.size(); ++i) {
    for (size_t j = i + 1; j < coloured.size(); ++j) {
      const Module& a = *coloured[i];
      const Module& b = *coloured[j];
      // The kinds skipped in the loop above are not skipped here: two coloured modules of such a
      // kind are still compared.
      if (a.kind != b.kind) continue;
      // Labels excuse similar colours only when both are set and differ. If one is empty, the
      // colours must still be distinct.
      if (!a.looks.label.empty() && !b.looks.label.empty() && a.looks.label != b.looks.label) continue;
      // Each deficiency is judged on its own, so a pair that fails under both is reported twice.
      for (const auto& [deficiency, name] :
           {std::pair{D::Protanopia, "protanopia"}, {D::Deuteranopia, "deuteranopia"}}) {
        const double contrast = ColorVision::Difference(*a.looks.color, *b.looks.color, deficiency);
        if (contrast >= kMinColorBlindContrast) continue;
        m_report(b.pointer, fmt::format("modules \"{}\" ({} {}) and \"{}\" ({} {}) look alike under {}: CIEDE2000 "
                                        "difference {:.1f}, at least {} is needed unless their labels differ",
                                        a.object->name, ShownName(a), Hex(*a.looks.color), b.object->name, ShownName(b),
                                        Hex(*b.looks.color), name, contrast, kMinColorBlindContrast));
      }
    }
  }
}

// What a module's card needs from its looks: a coloured module names its colour (the card's
// caption stays empty otherwise), a hold button says how long it is held, and a picture is
// a file of the content.
void ModuleLooksCheck::CheckCard(const Module& m) const {
  const ModuleLooks& looks = m.looks;
  // A text or a label is enough to fill the caption, so only a colour with none of the three is
  // reported.
  if (looks.color && looks.colorName.empty() && looks.text.empty() && looks.label.empty()) {
    m_report(m.pointer,
             fmt::format("module \"{}\" shows a colour ({}) but names none, so its card's caption stays empty (give it "
                         "a colorName)",
                         m.object->name, Hex(*looks.color)));
  }
  if (const auto* button = dynamic_cast<const ButtonModuleScript*>(m.module); button && button->haveToHold) {
    // The {:g} format drops trailing zeros: 2.0 gives " · 2 S" and 2.5 gives " · 2.5 S". A
    // colorName ending in "2.0 S" therefore does not match.
    const std::string seconds = fmt::format(" · {:g} S", button->timeToHold);
    if (!button->colorName.ends_with(seconds)) {
      m_report(m.pointer, fmt::format("hold button \"{}\" is held for {:g} s, but its colorName \"{}\" does not say so "
                                      "(it ends in \"{}\")",
                                      m.object->name, button->timeToHold, button->colorName, seconds));
    }
  }
  if (!looks.picture.empty()) {
    std::error_code ec;
    // The picture may be written with or without its extension; "a/b" and "a/b.png" lead to the
    // same file.
    const fs::path sprite = m_contentDir / (looks.picture.ends_with(".png") ? looks.picture : looks.picture + ".png");
    // With the error code overload a failed lookup returns false instead of throwing, so an
    // unreadable path is reported as a missing picture and the run goes on.
    if (!fs::is_regular_file(sprite, ec)) {
      m_report(m.pointer,
               fmt::format("module \"{}\" has the card picture \"{}\", which is no image of the content (no file {})",
                           m.object->name, looks.picture, sprite.lexically_relative(m_contentDir).generic_string()));
    }
  }
}

}  // namespace game
