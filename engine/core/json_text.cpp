#include "engine/core/json_text.h"

#include <fmt/core.h>

namespace engine {

std::string JsonNestingProblem(std::string_view text, int maxDepth, bool comments) {
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') ++i;  // the escaped character, a quote included
      }
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
      while (i < text.size() && text[i] != '\n') ++i;
    } else if (comments && c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
      const std::size_t end = text.find("*/", i + 2);
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return fmt::format("nested deeper than {} levels", maxDepth);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return {};
}

Json ParseOutsideJson(std::string_view text, std::string* error, bool comments, int maxDepth) {
  if (std::string why = JsonNestingProblem(text, maxDepth, comments); !why.empty()) {
    if (error) *error = std::move(why);
    return Json(Json::value_t::discarded);
  }
  try {
    return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/true, comments);
  } catch (const Json::exception& e) {
    if (error) *error = e.what();
    return Json(Json::value_t::discarded);
  }
}

std::string DumpValidUtf8(const Json& value, bool* replaced) {
  if (replaced) *replaced = false;
  try {
    return value.dump();
  } catch (const Json::type_error&) {
    // Only invalid UTF-8 makes dump throw; the lenient form replaces each bad sequence.
    if (replaced) *replaced = true;
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace engine
