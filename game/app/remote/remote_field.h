#pragma once
// One remotely tunable field of a configuration object: the remote key it answers to, the
// marker that decides how its text is parsed, and the two operations the remote
// configuration service needs (apply a text, write the current value back as text).

#include <functional>
#include <string>
#include <string_view>

namespace game {

/// How a field's remote text is read.
enum class RemoteFieldKind {
  Bool,     // "True"/"False", any letter case
  Int,      // a 32-bit integer
  Float,    // a finite single-precision number
  String,   // any non-empty text; surrounding double quotes are removed
  IntList,  // a JSON array of integers (null fails)
  JSON,     // a JSON document of the field's type (blank text fails)
  Enum,     // the exact, case-sensitive name of a member
};

[[nodiscard]] const char* RemoteFieldKindName(RemoteFieldKind kind);

struct RemoteField {
  std::string key;
  RemoteFieldKind kind = RemoteFieldKind::String;
  /// Parses `text`, checks what it means, and only then sets the field. Returns "" on
  /// success, otherwise why the text was refused (the field is unchanged).
  std::function<std::string(std::string_view text)> apply;
  /// The field's current value as a text that `apply` accepts again.
  std::function<std::string()> valueText;
};

}  // namespace game
