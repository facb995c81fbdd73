/*
 * Stores material properties by name and gives names integer ids. The two built-in colour names
 * lead to the `color` and `emission` fields, other names to the map of their kind. Colours and
 * vectors can be read as each other, floats cannot. The id table is shared by all materials and
 * guarded by a mutex.
 */
#include "engine/render/material.h"

#include <mutex>
#include <vector>

namespace engine {

namespace {

constexpr std::string_view kColor = "_Color";
constexpr std::string_view kEmission = "_EmissionColor";
constexpr std::string_view kCutoff = "_Cutoff";

struct PropertyIds {
  std::mutex mutex;
  std::vector<std::string> names;
};
PropertyIds& Ids() {
  static PropertyIds ids;
  return ids;
}

template <typename T>
const T* Lookup(const std::map<std::string, T>& map, std::string_view name) {
  // The map compares only std::string keys, so each lookup builds a temporary string.
  auto it = map.find(std::string(name));
  return it == map.end() ? nullptr : &it->second;
}

}  // namespace

// An id is the name's index in the shared list: the first name asked for gets 0, the next new one
// 1, and a repeated name finds its old index. Ids therefore depend on the order of requests in
// this run and must not be saved. The search is linear and under the lock, so callers should keep
// the id.
int Material::PropertyToID(std::string_view name) {
  PropertyIds& ids = Ids();
  std::lock_guard lock(ids.mutex);
  for (size_t i = 0; i < ids.names.size(); ++i) {
    if (ids.names[i] == name) return static_cast<int>(i);
  }
  ids.names.emplace_back(name);
  return static_cast<int>(ids.names.size() - 1);
}

const std::string& Material::PropertyName(int id) {
  static const std::string kNone;
  PropertyIds& ids = Ids();
  std::lock_guard lock(ids.mutex);
  // Names are never removed, so the reference stays valid after the lock is released.
  if (id < 0 || static_cast<size_t>(id) >= ids.names.size()) return kNone;
  return ids.names[static_cast<size_t>(id)];
}

void Material::SetFloat(std::string_view name, float value) {
  floats[std::string(name)] = value;
}

float Material::GetFloat(std::string_view name) const {
  const float* v = Lookup(floats, name);
  return v ? *v : 0.0F;
}

void Material::SetColor(std::string_view name, Color value) {
  // Writing the field instead of the map keeps a single copy, so direct edits of `color` and reads
  // by name agree.
  if (name == kColor) {
    color = value;
  } else if (name == kEmission) {
    emission = value;
  } else {
    colors[std::string(name)] = value;
  }
}

Color Material::GetColor(std::string_view name) const {
  if (name == kColor) return color;
  if (name == kEmission) return emission;
  if (const Color* c = Lookup(colors, name)) return *c;
  // A colour stored as a vector reads back as that colour, and the other way round.
  if (const Vec4* v = Lookup(vectors, name)) return {v->x, v->y, v->z, v->w};
  return Color::Clear();
}

void Material::SetVector(std::string_view name, Vec4 value) {
  if (name == kColor || name == kEmission) {
    SetColor(name, Color(value.x, value.y, value.z, value.w));
    return;
  }
  vectors[std::string(name)] = value;
}

Vec4 Material::GetVector(std::string_view name) const {
  if (const Vec4* v = Lookup(vectors, name)) return *v;
  // Also covers the built-in names, and ends at the clear colour for a name set nowhere. For a
  // name stored as both kinds, each getter prefers its own.
  return GetColor(name).ToVec4();
}

bool Material::HasProperty(std::string_view name) const {
  return name == kColor || name == kEmission || Lookup(floats, name) || Lookup(colors, name) || Lookup(vectors, name);
}

float Material::cutoff() const {
  return GetFloat(kCutoff);
}

}  // namespace engine
