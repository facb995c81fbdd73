#pragma once
// What a player compares when reading the bomb: a card's or a crate card entry's looks
// against a module's looks, and whether a module's marks stand level.
#include <string>

#include "engine/core/serialize.h"

namespace game::player {

/// `text` in upper case (cards and modules are compared without case).
std::string Upper(std::string text);

/// Whether a module's looks are what a card shows: same kind, the card's tint is the
/// module's colour, and the card's caption is one of the module's texts.
bool Matches(const engine::Json& card, const engine::Json& module);

/// Whether a crate card's entry names a module: same kind, and the module's caption is one
/// of the entry's words (grouped switches share an entry: "ARM FUSE POWER").
bool EntryNames(const engine::Json& entry, const engine::Json& module);

/// Whether the marks a module's view shows ("rods") stand level: all the same screen height
/// within a pixel, or all turned green.
bool MarksLevel(const engine::Json& view);

}  // namespace game::player
