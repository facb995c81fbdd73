/*
 * Scans outside text for excess nesting before the JSON parser sees it, checks bytes for
 * well-formed UTF-8, and dumps values even when their strings hold bad bytes. ParseOutsideJson
 * runs the nesting scan first and parses only if that passes; both kinds of failure come back as a
 * discarded value with a reason. The functions keep no state between calls.
 */
#include "engine/core/json_text.h"

#include <fmt/core.h>

#include <cstdint>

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
      // Lands on the closing slash, which the loop's ++i then steps over; an unclosed comment ends
      // the scan.
      i = end == std::string_view::npos ? text.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return fmt::format("nested deeper than {} levels", maxDepth);
    } else if (c == ']' || c == '}') {
      // A stray closer can take the depth below zero; matching up brackets is left to the parser,
      // which rejects such text.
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

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    int more = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    }
    if ((c & 0xE0) == 0xC0) {
      more = 1;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      more = 2;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      more = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // All the continuation bytes must be there before they are read: a lone C3 gives 0 + 1 >= 1
    // and fails.
    if (i + static_cast<std::size_t>(more) >= text.size()) return false;  // cut short
    for (int k = 1; k <= more; ++k) {
      const auto n = static_cast<unsigned char>(text[i + k]);
      if ((n & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (n & 0x3F);
    }
    static constexpr uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // C0 AF decodes to 0x2F, below the 0x80 that a two-byte form must reach, so it is overlong; ED
    // A0 80 decodes to 0xD800, a surrogate.
    if (cp < kSmallest[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += static_cast<std::size_t>(more) + 1;
  }
  return true;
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
