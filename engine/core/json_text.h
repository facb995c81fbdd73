#pragma once
// JSON text that comes from outside (automation commands, stored documents, remote values,
// content files): parsed with a nesting limit, so that no input can exhaust the stack of
// whatever walks the value afterwards (dumping and comparing are recursive), and written
// back as valid UTF-8 whatever bytes the values hold.

#include <string>
#include <string_view>

#include "engine/core/serialize.h"

namespace engine {

/// The deepest nesting of arrays and objects accepted from outside. Game documents nest a
/// handful of levels; 64 leaves room and keeps every recursive walk shallow.
inline constexpr int kMaxJsonDepth = 64;

/// "" when `text` nests arrays and objects at most `maxDepth` deep, else why not. Strings
/// (with their escapes) and, when `comments` is set, // and /* */ comments are skipped.
/// Linear in the text and allocation-free: it runs before the parser builds anything.
[[nodiscard]] std::string JsonNestingProblem(std::string_view text, int maxDepth = kMaxJsonDepth,
                                             bool comments = false);

/// Parses outside text: a discarded value and the reason in `error` when the text is not
/// JSON or nests deeper than `maxDepth`. Never throws.
[[nodiscard]] Json ParseOutsideJson(std::string_view text, std::string* error = nullptr, bool comments = false,
                                    int maxDepth = kMaxJsonDepth);

/// Whether `text` is well-formed UTF-8 (no stray continuation bytes, overlong forms,
/// surrogates or code points past U+10FFFF).
[[nodiscard]] bool IsValidUtf8(std::string_view text);

/// The value as one line of JSON. Invalid UTF-8 in strings is replaced by U+FFFD rather than
/// thrown about; `replaced` (when given) tells whether any was. Never throws.
[[nodiscard]] std::string DumpValidUtf8(const Json& value, bool* replaced = nullptr);

}  // namespace engine
