/*
 * Turns JSON files under the content directory into templates, scenes and data assets, and
 * collects every problem as a ContentError. Requests pass through FileOf, which checks the path,
 * then ReadJson, which parses the file, then a FileBuilder, which builds the result. Templates
 * also go through Acquire, which caches finished ones in m_templates, tracks those under
 * construction in m_loading and remembers broken ones in m_failed until ClearErrors or ValidateAll
 * clears that set. ValidateAll runs the same paths over the whole directory.
 */
#include "engine/content/content_library.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/file_builder.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// A chain of distinct templates including one another this deep is a mistake; stopping
// here keeps the recursive loads far from the end of the stack.
constexpr size_t kMaxTemplateNesting = 32;

constexpr std::string_view kJsonExtension = ".json";
constexpr std::string_view kScenesFolder = "scenes/";

// Starts at the first occurrence of the repeated name, leaving out the templates that merely led
// to the loop: with x, a, b loading and a asked for again, the text is "a -> b -> a".
std::string Chain(const std::vector<std::string>& loading, const std::string& again) {
  std::string out;
  auto first = std::find(loading.begin(), loading.end(), again);
  for (auto it = first; it != loading.end(); ++it) out += *it + " -> ";
  return out + again;
}

/// The parser's message without its exception-class prefix; it already names the line and
/// column ("parse error at line 3, column 7: syntax error while parsing object ...").
std::string ParseMessage(const std::exception& e) {
  std::string what = e.what();
  // The prefix ends at the first "] "; a message without one is passed on whole.
  if (!what.empty() && what.front() == '[') {
    const size_t close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
  }
  return what;
}

}  // namespace

std::string ContentError::ToString() const {
  return file + ": " + jsonPath + ": " + message;
}

ContentLibrary::ContentLibrary(World& world, std::filesystem::path contentDir)
    : m_world(&world), m_contentDir(std::move(contentDir)) {}

ContentLibrary::~ContentLibrary() {
  // The installed callback holds a pointer to this library, so the world must not keep it
  // afterwards. The world therefore has to outlive a library that installed its builder.
  if (m_builderInstalled) m_world->SetSceneBuilder(nullptr);
}

void ContentLibrary::InstallSceneBuilder() {
  m_world->SetSceneBuilder([this](World& /*world*/, Scene& scene) { return BuildScene(scene); });
  m_builderInstalled = true;
}

void ContentLibrary::Report(const std::string& file, const std::string& jsonPath, const std::string& message) {
  m_errors.push_back({file, jsonPath, message});
  log::Error("{}", m_errors.back().ToString());
}

void ContentLibrary::ClearErrors() {
  m_errors.clear();
  // Forgetting the failures along with the errors lets a corrected file be read again on the next
  // request.
  m_failed.clear();
}

// Returns the file name relative to the content directory, or an empty string for a path that is
// refused. "ui/panel" and "ui/panel.json" both give "ui/panel.json", so they share one cache key;
// "ui//panel" and "../panel" are refused.
std::string ContentLibrary::FileOf(const std::string& path) {
  std::string p = path;
  if (p.size() > kJsonExtension.size() && p.ends_with(kJsonExtension)) p.resize(p.size() - kJsonExtension.size());
  if (p.empty() || p.front() == '/' || p.back() == '/' || p.find('\\') != std::string::npos) return {};
  // Resource paths stay inside the content directory.
  size_t start = 0;
  // The last part has no slash after it, so its end is clamped to the length and start then steps
  // past it, which ends the loop. For "ui/panel" the parts end at 2 and 8, and start moves from 0
  // to 3 to 9.
  while (start <= p.size()) {
    const size_t slash = std::min(p.find('/', start), p.size());
    const std::string_view part(p.data() + start, slash - start);
    if (part.empty() || part == "." || part == "..") return {};
    start = slash + 1;
  }
  return p + std::string(kJsonExtension);
}

// A false result has two meanings. With missing set, nothing has been reported and the caller
// words the error; otherwise the error is already recorded and must not be reported again.
bool ContentLibrary::ReadJson(const std::string& file, Json& out, bool& missing) {
  missing = false;
  const std::filesystem::path full = m_contentDir / file;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(full, ec)) {
    missing = true;
    return false;
  }
  std::ifstream in(full, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // A file that exists but could not be opened leaves the stream in a failed state.
  if (!in) {
    Report(file, "/", "cannot read the file");
    return false;
  }
  // Content is outside text too: a file nested deeper than any scene needs is refused before
  // anything walks it (a recursive walk of it could exhaust the stack). Object trees may nest
  // 128 levels (the builder's own limit), two JSON levels each, so content gets more room
  // than other outside text.
  constexpr int kMaxContentJsonDepth = 512;
  // This has to come before the parse, since the limit is meant to hold before a nested document
  // is built.
  if (std::string why = JsonNestingProblem(text.view(), kMaxContentJsonDepth, /*comments=*/true); !why.empty()) {
    Report(file, "/", "malformed JSON: " + why);
    return false;
  }
  try {
    // Authored files may carry // and /* */ comments.
    out = Json::parse(text.str(), nullptr, true, true);
  } catch (const Json::parse_error& e) {
    Report(file, "/", "malformed JSON: " + ParseMessage(e));
    return false;
  } catch (const std::exception& e) {
    Report(file, "/", "malformed JSON: " + ParseMessage(e));
    return false;
  }
  return true;
}

// ---- templates -------------------------------------------------------------------------

ContentLibrary::Acquired ContentLibrary::Acquire(const std::string& path) {
  const std::string file = FileOf(path);
  if (file.empty()) return {nullptr, "is not a valid resource path (\"folder/name\", inside the content directory)"};
  // The key drops the extension again, so m_templates, m_loading and m_failed all use the same
  // spelling.
  const std::string key = file.substr(0, file.size() - kJsonExtension.size());
  if (auto it = m_templates.find(key); it != m_templates.end()) {
    if (Object* cached = it->second.get()) return {cached, {}};
    m_templates.erase(it);  // destroyed by someone: build it again
  }
  // Checked before the nesting limit, so that a loop is reported with its chain and not as mere
  // depth.
  if (std::find(m_loading.begin(), m_loading.end(), key) != m_loading.end()) {
    return {nullptr, "includes itself: " + Chain(m_loading, key)};
  }
  // A file known to be broken is not read again, so its errors are not recorded once per template
  // that includes it.
  if (m_failed.contains(key)) return {nullptr, "has errors (see " + file + ")"};
  if (m_loading.size() >= kMaxTemplateNesting) {
    return {nullptr, "nests templates more than " + std::to_string(kMaxTemplateNesting) + " deep"};
  }
  Json doc;
  bool missing = false;
  if (!ReadJson(file, doc, missing)) {
    // A missing file is not added to m_failed, so it is found on the next request if it has been
    // created by then.
    if (missing) return {nullptr, "does not exist (no file " + file + ")"};
    m_failed.insert(key);
    return {nullptr, "has errors (see " + file + ")"};
  }
  // The key stays on the stack for as long as the builder runs; that is how a nested Acquire of
  // the same template notices the loop.
  m_loading.push_back(key);
  Object* root = nullptr;
  {
    FileBuilder builder(*this, file);
    const size_t slash = key.rfind('/');
    // The root object is named after the last part of the path: "ui/panel" gives "panel".
    root = builder.BuildTemplate(doc, slash == std::string::npos ? key : key.substr(slash + 1));
  }
  m_loading.pop_back();
  if (!root) {
    m_failed.insert(key);
    return {nullptr, "has errors (see " + file + ")"};
  }
  m_templates[key] = Ref<Object>(root);
  return {root, {}};
}

Object* ContentLibrary::LoadTemplate(const std::string& path) {
  // A changed count after Acquire means that the cause is already recorded, so no second error is
  // added. A template that failed on an earlier request adds none, and is then reported here.
  const size_t before = m_errors.size();
  Acquired acquired = Acquire(path);
  // Problems inside the file are recorded against it; a missing or misnamed file has no
  // file of its own to carry the error, so it is recorded under the name asked for.
  if (!acquired.object && m_errors.size() == before) {
    const std::string file = FileOf(path);
    Report(file.empty() ? path : file, "/", "template \"" + path + "\" " + acquired.problem);
  }
  return acquired.object;
}

Object* ContentLibrary::Instantiate(const std::string& path, Object* parent) {
  Object* original = LoadTemplate(path);
  if (!original) return nullptr;
  // The cached original is only copied from, so further instances start from the same object.
  Object* instance = m_world->Instantiate(*original, parent);
  return instance;
}

// ---- scenes ----------------------------------------------------------------------------

bool ContentLibrary::BuildScene(Scene& scene) {
  // Scene names are relative to the scenes folder: "menu" is read from "scenes/menu.json".
  const std::string path = std::string(kScenesFolder) + scene.name();
  const std::string file = FileOf(path);
  if (file.empty()) {
    Report(path, "/", "\"" + scene.name() + "\" is not a valid scene name");
    return false;
  }
  Json doc;
  bool missing = false;
  if (!ReadJson(file, doc, missing)) {
    if (missing) Report(file, "/", "no scene \"" + scene.name() + "\" (no file " + file + ")");
    return false;
  }
  FileBuilder builder(*this, file);
  return builder.BuildScene(doc, scene);
}

bool ContentLibrary::ValidateScene(const std::string& path) {
  // A scene of its own that is never loaded: the objects stay dormant and go with it.
  const std::string name = path.substr(kScenesFolder.size());
  Scene scratch(*m_world, name, -1);
  return BuildScene(scratch);
}

// ---- data assets -----------------------------------------------------------------------

bool ContentLibrary::ReadAsset(const std::string& path, const std::string& expectedType, const AssetReadFn& read) {
  const std::string file = FileOf(path);
  if (file.empty()) {
    Report(path, "/", "\"" + path + "\" is not a valid resource path");
    return false;
  }
  Json doc;
  bool missing = false;
  if (!ReadJson(file, doc, missing)) {
    if (missing) Report(file, "/", "no data asset \"" + path + "\" (no file " + file + ")");
    return false;
  }
  if (!doc.is_object()) {
    Report(file, "/", "a data asset is an object of fields, found " + detail::JsonTypeName(doc));
    return false;
  }
  // The tag is optional here: a file without one is read as whatever type the caller wants, and an
  // empty expectedType accepts any tag.
  if (const auto tag = doc.find("$asset"); tag != doc.end()) {
    if (!tag->is_string()) {
      Report(file, "/$asset", "expected the name of an asset type, found " + detail::JsonTypeName(*tag));
      return false;
    }
    if (!expectedType.empty() && tag->get<std::string>() != expectedType) {
      Report(file, "/$asset", "holds a " + tag->get<std::string>() + ", not a " + expectedType);
      return false;
    }
  }
  FileBuilder builder(*this, file);
  return builder.ReadAsset(doc, read);
}

bool ContentLibrary::ValidateAsset(const std::string& file, const Json& doc) {
  // The caller must have checked that doc is an object with this key, as looking up an absent key
  // in a const document is undefined.
  const Json& tag = doc["$asset"];
  if (!tag.is_string()) {
    Report(file, "/$asset", "expected the name of an asset type, found " + detail::JsonTypeName(tag));
    return false;
  }
  const AssetRegistry::Entry* entry = AssetRegistry::Instance().Find(tag.get<std::string>());
  if (!entry) {
    Report(file, "/$asset", "unknown asset type \"" + tag.get<std::string>() + "\"");
    return false;
  }
  FileBuilder builder(*this, file);
  // The registered function reads the fields into a temporary value, so only the reported problems
  // remain.
  return builder.ReadAsset(doc, entry->validate);
}

// ---- validation ------------------------------------------------------------------------

std::vector<ContentError> ContentLibrary::ValidateAll() {
  // Remembers where this pass begins, so that errors from before stay in m_errors but out of the
  // result.
  const size_t before = m_errors.size();
  // Files that failed before are read again, so that this pass reports everything.
  m_failed.clear();

  std::vector<std::string> files;
  std::error_code ec;
  std::filesystem::recursive_directory_iterator it(m_contentDir,
                                                   std::filesystem::directory_options::skip_permission_denied, ec);
  if (ec) {
    Report(m_contentDir.string(), "/", "cannot list the content directory: " + ec.message());
  }
  for (; !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (p.filename().string().starts_with(".")) {
      // Without this a hidden folder would be skipped itself but its contents still visited.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec) || p.extension() != kJsonExtension) continue;
    // Forward slashes on every platform, as the test for the scenes folder and the resource paths
    // need.
    files.push_back(p.lexically_relative(m_contentDir).generic_string());
  }
  // Directory order is unspecified; sorting makes the errors come out in the same order each time.
  std::sort(files.begin(), files.end());

  for (const std::string& file : files) {
    const std::string path = file.substr(0, file.size() - kJsonExtension.size());
    if (file.starts_with(kScenesFolder)) {
      ValidateScene(path);
      continue;
    }
    Json doc;
    bool missing = false;
    if (!ReadJson(file, doc, missing)) {
      // A template read later that includes this file then gets a short "has errors" instead of
      // reading and reporting it again.
      if (!missing) m_failed.insert(path);
      continue;
    }
    if (doc.is_object() && doc.contains("$asset")) {
      ValidateAsset(file, doc);
    } else if (!m_failed.contains(path)) {
      // A file without "$asset" is taken to be a template. One that already failed as part of an
      // earlier template is skipped, since its errors are recorded.
      LoadTemplate(path);
    }
  }
  return {m_errors.begin() + static_cast<std::ptrdiff_t>(before), m_errors.end()};
}

}  // namespace engine
