/*
 * Gives each field marker a printable name; the switch has no default, so compilers can warn about
 * an unhandled enumerator, and values outside the enum end at "unknown".
 */
#include "game/app/remote/remote_field.h"

namespace game {

const char* RemoteFieldKindName(RemoteFieldKind kind) {
  switch (kind) {
    case RemoteFieldKind::Bool:
      return "bool";
    case RemoteFieldKind::Int:
      return "int";
    case RemoteFieldKind::Float:
      return "float";
    case RemoteFieldKind::String:
      return "string";
    case RemoteFieldKind::IntList:
      return "int list";
    case RemoteFieldKind::JSON:
      return "JSON";
    case RemoteFieldKind::Enum:
      return "enum";
  }
  return "unknown";
}

}  // namespace game
