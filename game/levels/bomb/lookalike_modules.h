#pragma once
// Two modules of one kind on a bomb that look the same to a player: a card that names one
// of them could mean either. The content validator refuses such bombs; one that is loaded
// anyway is reported when it is set up, naming the bomb and both modules.

#include <string>
#include <utility>
#include <vector>

namespace game {

class ModuleClass;
struct ModuleLooks;

/// True when a card could not tell `a` from `b`: the same colour name, text and label (in
/// any case), the same picture, and no tint, or tints that differ by 0.2 or less in every
/// channel.
[[nodiscard]] bool LookAlike(const ModuleLooks& a, const ModuleLooks& b);

/// The pairs of modules (by index) of one kind, other than None, that look alike.
[[nodiscard]] std::vector<std::pair<size_t, size_t>> FindLookalikeModules(const std::vector<ModuleClass*>& modules);

/// Logs one error per such pair: "bomb \"bomb_5\": modules \"a\" and \"b\" are both Wire and
/// look alike: a card cannot tell which one it asks for".
void ReportLookalikeModules(const std::string& bombName, const std::vector<ModuleClass*>& modules);

}  // namespace game
