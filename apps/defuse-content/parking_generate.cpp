/*
 * Edits the bomb as text instead of parsing and rewriting it, which is how everything outside the
 * replaced values keeps its bytes. It finds the module's line by name, generates a board from the
 * difficulty's recipe and the seed, and splices the blocks and then the two sizes into that line
 * in memory. The disk is touched only after all of this has succeeded, so each earlier return
 * leaves the bomb unchanged.
 */
#include "apps/defuse-content/parking_generate.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "engine/core/random.h"
#include "engine/core/serialize.h"
#include "game/modules/parking/parking_board_generator.h"

namespace game {

namespace {

/// The end of the bracketed value that starts at `open` ('['), or npos.
size_t MatchingBracket(const std::string& text, size_t open) {
  // Counts nesting, so inner lists do not end the search: over [[1],[2]] the depth runs 1, 2, 1,
  // 2, 1, 0, and the last bracket is the one returned. A newline first means the value spans
  // lines, which the caller refuses.
  int depth = 0;
  for (size_t i = open; i < text.size(); ++i) {
    if (text[i] == '[') ++depth;
    if (text[i] == ']' && --depth == 0) return i;
    if (text[i] == '\n') return std::string::npos;
  }
  return std::string::npos;
}

/// Replaces the number after `"key": ` on the line [from, to); false when the key is not there.
bool ReplaceNumber(std::string& text, size_t from, size_t& to, const std::string& key, int value) {
  const std::string tag = "\"" + key + "\": ";
  const size_t at = text.find(tag, from);
  if (at == std::string::npos || at >= to) return false;
  const size_t begin = at + tag.size();
  size_t end = begin;
  while (end < to && (std::isdigit(static_cast<unsigned char>(text[end])) != 0 || text[end] == '-')) ++end;
  const std::string number = std::to_string(value);
  text.replace(begin, end - begin, number);
  // Keeps `to` on the end of the same line after the text changes length: writing 10 over 6 moves
  // it one further. The next search on that line relies on it.
  to = to - (end - begin) + number.size();
  return true;
}

}  // namespace

std::string GenerateParkingBoard(const ParkingGenerateRequest& request) {
  const auto difficulty = ParkingBoardGenerator::ParseDifficulty(request.difficulty);
  if (!difficulty) return "difficulty \"" + request.difficulty + "\" is none of easy, medium, hard";
  std::ifstream in(request.bombFile, std::ios::binary);
  if (!in) return "cannot read " + request.bombFile.string();
  std::stringstream buffer;
  buffer << in.rdbuf();
  std::string text = buffer.str();

  const size_t nameAt = text.find("\"name\": \"" + request.module + "\"");
  if (nameAt == std::string::npos) return "no module named \"" + request.module + "\" in " + request.bombFile.string();
  // The line's bounds confine the later searches to this module, so another module's board cannot
  // be picked up by mistake.
  const size_t lineStart = text.rfind('\n', nameAt) == std::string::npos ? 0 : text.rfind('\n', nameAt) + 1;
  size_t lineEnd = text.find('\n', nameAt);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  const size_t itemsAt = text.find("\"m_items\": [", lineStart);
  if (itemsAt == std::string::npos || itemsAt >= lineEnd) {
    return "the line of \"" + request.module + "\" has no ParkingJam \"m_items\" to replace";
  }

  const BoardRecipe recipe = BoardRecipe::For(*difficulty);
  engine::Random random(request.seed);
  const auto board = ParkingBoardGenerator::Generate(recipe, random);
  if (!board) return "no board that can be cleared was found for seed " + std::to_string(request.seed);

  engine::Json items = engine::Json::array();
  for (const BoardBlock& b : *board) {
    engine::Json item = engine::Json::object();
    item["m_id"] = b.id;
    item["m_type"] = engine::Serializer<ParkingJamItemType>::Write(b.type);
    item["m_align"] = engine::Serializer<Align>::Write(b.align);
    item["m_items"] = b.cells;
    items.push_back(item);
  }
  const size_t open = itemsAt + std::string("\"m_items\": ").size();
  const size_t close = MatchingBracket(text, open);
  if (close == std::string::npos) return "the \"m_items\" of \"" + request.module + "\" does not end on its line";
  const std::string written = items.dump();
  text.replace(open, close + 1 - open, written);
  // The new list is rarely as long as the old one, so the end of the line must shift before the
  // sizes are looked up.
  lineEnd = lineEnd - (close + 1 - open) + written.size();
  // Both searches start at the line's beginning, so the sizes may stand before or after the
  // blocks.
  if (!ReplaceNumber(text, lineStart, lineEnd, "m_rows", recipe.rows) ||
      !ReplaceNumber(text, lineStart, lineEnd, "m_cells", recipe.cells)) {
    return "the line of \"" + request.module + "\" needs \"m_rows\" and \"m_cells\" beside \"m_items\"";
  }

  // Writing to a neighbouring name and renaming it over the bomb means a failed write never leaves
  // a half-written bomb. The inner scope closes the stream before the rename.
  const std::filesystem::path temp = request.bombFile.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    if (!out) {
      std::error_code ec;
      std::filesystem::remove(temp, ec);
      return "cannot write " + temp.string();
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, request.bombFile, ec);
  if (ec) return "cannot replace " + request.bombFile.string() + ": " + ec.message();
  return "";
}

}  // namespace game
