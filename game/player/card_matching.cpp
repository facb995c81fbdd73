/*
 * Compares the JSON views of cards, crate entries and modules, and judges from screen heights
 * whether marks line up. Both text comparisons go through Upper and try the module's texts in
 * turn, so one hit is enough.
 */
#include "game/player/card_matching.h"

#include <algorithm>
#include <cctype>

namespace game::player {

using engine::Json;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

bool Matches(const Json& card, const Json& module) {
  if (card["kind"] != module["kind"]) return false;
  const Json& looks = module["looks"];
  // A tint rules a module out only when both sides carry a colour.
  if (card.contains("tint") && looks.contains("color") && card["tint"] != looks["color"]) return false;
  const std::string caption = Upper(card.value("text", ""));
  if (caption.empty()) return true;
  for (const char* key : {"text", "label", "colorName"}) {
    if (looks.contains(key) && Upper(looks[key].get<std::string>()) == caption) return true;
  }
  return false;
}

bool EntryNames(const Json& entry, const Json& module) {
  if (entry["kind"] != module["kind"]) return false;
  // The padding makes whole words match: in " ARM FUSE POWER " the label "FUSE" is found but "USE"
  // is not.
  const std::string words = " " + Upper(entry.value("text", "")) + " ";
  const Json& looks = module["looks"];
  for (const char* key : {"label", "text", "colorName"}) {
    if (looks.contains(key) && words.find(" " + Upper(looks[key].get<std::string>()) + " ") != std::string::npos) {
      return true;
    }
  }
  return false;
}

bool MarksLevel(const Json& view) {
  const Json& rods = view.value("rods", Json::array());
  if (rods.empty()) return false;
  bool green = true;
  double low = rods[0]["y"].get<double>();
  double high = low;
  for (const Json& rod : rods) {
    green = green && rod["color"] == "#00ff00";
    low = std::min(low, rod["y"].get<double>());
    high = std::max(high, rod["y"].get<double>());
  }
  // Heights 100.0, 100.4 and 101.0 are level; 101.2 in place of the last is not.
  return green || high - low <= 1.0;
}

}  // namespace game::player
