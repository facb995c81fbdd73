/*
 * Reads the value types that have more than one form in content or a fixed number of components.
 * The readers hand number lists to ReadVecN, which checks length and element types and reports
 * through the context. They fill a local first, so a failed read leaves the caller's rotation or
 * rectangle as it was.
 */
#include "engine/core/serialize.h"

namespace engine {

namespace detail {

std::string JsonTypeName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "a number";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::object:
      return "an object";
    default:
      return "an unsupported value";
  }
}

bool ReadVecN(const Json& j, float* out, int n, ReadContext& ctx) {
  if (!j.is_array() || j.size() != static_cast<size_t>(n)) {
    ctx.Error("expected a list of " + std::to_string(n) + " numbers, found " + j.dump());
    return false;
  }
  for (int i = 0; i < n; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) {
      ctx.Error("expected a number at index " + std::to_string(i) + ", found " + j[static_cast<size_t>(i)].dump());
      return false;
    }
    // Written as it goes: if a later element is not a number, the earlier ones have already been
    // stored in out.
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

}  // namespace detail

bool Serializer<Quat>::Read(const Json& j, Quat& out, ReadContext& ctx) {
  // The length picks the form: three numbers are Euler degrees, anything else must pass as a
  // four-number quaternion.
  if (j.is_array() && j.size() == 3) {
    Vec3 e;
    if (!detail::ReadVecN(j, &e[0], 3, ctx)) return false;
    out = QuatFromEulerDegrees(e);
    return true;
  }
  float v[4];
  if (!detail::ReadVecN(j, v, 4, ctx)) return false;
  // The constructor takes w first while content lists it last. Normalising lets content be of any
  // non-zero length: [0, 0, 0, 2] becomes the identity.
  out = glm::normalize(Quat(v[3], v[0], v[1], v[2]));
  return true;
}

bool Serializer<Color>::Read(const Json& j, Color& out, ReadContext& ctx) {
  if (j.is_string()) {
    if (Color::FromHex(j.get<std::string>(), out)) return true;
    ctx.Error("expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + j.dump());
    return false;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so the three-number form [1, 0, 0] gives opaque red.
    float v[4] = {1, 1, 1, 1};
    if (!detail::ReadVecN(j, v, static_cast<int>(j.size()), ctx)) return false;
    out = Color(v[0], v[1], v[2], v[3]);
    return true;
  }
  ctx.Error("expected a colour, found " + j.dump());
  return false;
}

bool Serializer<Rect>::Read(const Json& j, Rect& out, ReadContext& ctx) {
  float v[4];
  if (!detail::ReadVecN(j, v, 4, ctx)) return false;
  out = Rect{v[0], v[1], v[2], v[3]};
  return true;
}

}  // namespace engine
