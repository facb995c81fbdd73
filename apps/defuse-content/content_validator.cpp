#include "apps/defuse-content/content_validator.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <system_error>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "apps/defuse-content/module_looks_check.h"
#include "apps/defuse-content/parking_board_check.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/text.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/navigation/nav_mesh_surface.h"
#include "game/guidance/instructions/card_variant_files.h"
#include "game/levels/bomb/bomb_info.h"
#include "game/levels/config/bomb_level_settings.h"
#include "game/levels/config/levels.h"
#include "game/modules/base/i_content_check.h"
#include "game/modules/base/i_password_provider.h"
#include "game/modules/base/module_class.h"
#include "game/modules/base/module_type.h"
#include "game/modules/parking/parking_jam.h"
#include "game/modules/removal/battery_remove_script.h"
#include "game/modules/removal/blocking_panel_script.h"
#include "game/modules/removal/removable_parts_scripts.h"
#include "game/modules/crates/module_completion_special_event.h"
#include "game/modules/crates/module_special_event_helper.h"
#include "game/workshop/cash_machine_config.h"
#include "game/workshop/characters_config.h"
#include "game/workshop/coefficient_config.h"
#include "game/workshop/upgrade_workers_config.h"
#include "game/workshop/workshop_character_walker.h"
#include "game/workshop/workshop_config.h"
#include "game/workshop/workshop_installer.h"

namespace game {

namespace {

namespace fs = std::filesystem;
using engine::ContentError;
using engine::Json;
using engine::Object;

constexpr std::string_view kJsonExtension = ".json";
constexpr std::string_view kScenesFolder = "scenes/";
constexpr const char* kBombComponent = "BombInfo";
constexpr const char* kStepItemComponent = "InstructionStepItem";

/// Every .json file under the content directory, relative and with '/' separators, in
/// name order; hidden files and folders are skipped, as the content library skips them.
std::vector<std::string> ListContentFiles(const fs::path& dir) {
  std::vector<std::string> files;
  std::error_code ec;
  fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.filename().string().starts_with(".")) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec) || p.extension() != kJsonExtension) continue;
    files.push_back(p.lexically_relative(dir).generic_string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// Parses a content file the way the library does (comments allowed). Nullopt when it is
/// missing or malformed; the library has reported malformed files already.
std::optional<Json> ReadContentJson(const fs::path& full) {
  std::error_code ec;
  if (!fs::is_regular_file(full, ec)) return std::nullopt;
  std::ifstream in(full, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  Json doc = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

std::string ResourceOf(const std::string& file) {
  return file.substr(0, file.size() - kJsonExtension.size());
}

/// The library writes the whole file as "/", not as the empty pointer.
std::string Shown(const std::string& pointer) {
  return pointer.empty() ? "/" : pointer;
}

/// A module kind as authored (its name, or its number) in the name the kind table uses,
/// so that "Wire" and 4 count as the same kind. Nullopt for values that are no kind.
std::optional<std::string> KindName(const Json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer()) {
    const Json name = engine::Serializer<ModuleType>::Write(static_cast<ModuleType>(value.get<long long>()));
    return name.is_string() ? name.get<std::string>() : std::to_string(value.get<long long>());
  }
  return std::nullopt;
}

/// Maps the objects of a built template to the JSON pointers of the nodes that made them.
/// A node's own children come after the children its prefab brought along; objects that
/// came out of a prefab have no node in this file and are left out.
void MapNodes(const Json& node, const std::string& pointer, const Object& object,
              std::unordered_map<const Object*, std::string>& out) {
  out.emplace(&object, pointer);
  if (!node.is_object()) return;
  const auto kids = node.find("children");
  if (kids == node.end() || !kids->is_array()) return;
  const size_t own = kids->size();
  const size_t childCount = object.childCount();
  if (childCount < own) return;  // not the tree this file describes; leave it unmapped
  const size_t first = node.contains("prefab") ? childCount - own : 0;
  for (size_t i = 0; i < own; ++i) {
    MapNodes((*kids)[i], pointer + "/children/" + std::to_string(i), *object.GetChild(first + i), out);
  }
}

/// The JSON node at a pointer made by MapNodes (only "/children/<i>" steps).
const Json* NodeAt(const Json& root, const std::string& pointer) {
  try {
    return &root.at(Json::json_pointer(pointer));
  } catch (const std::exception&) {
    return nullptr;
  }
}

/// Where in a node `className` gets its `field`: the component entry (at the field when it
/// is written there), the root override of a prefab node, or the prefab line itself.
std::string FieldPointer(const Json* node, const std::string& nodePointer, const std::string& className,
                         const std::string& field) {
  if (node == nullptr || !node->is_object()) return nodePointer;
  if (const auto comps = node->find("components"); comps != node->end() && comps->is_array()) {
    for (size_t j = 0; j < comps->size(); ++j) {
      const Json& entry = (*comps)[j];
      if (!entry.is_object() || entry.value("type", std::string()) != className) continue;
      std::string at = nodePointer + "/components/" + std::to_string(j);
      if (!field.empty() && entry.contains(field)) at += "/" + engine::text::JsonPointerToken(field);
      return at;
    }
  }
  if (const auto overrides = node->find("overrides"); overrides != node->end() && overrides->is_object()) {
    for (const char* self : {"", "."}) {
      const auto change = overrides->find(self);
      if (change == overrides->end() || !change->is_object()) continue;
      const auto comps = change->find("components");
      if (comps == change->end() || !comps->is_object()) continue;
      const auto entry = comps->find(className);
      if (entry == comps->end() || !entry->is_object()) continue;
      std::string at = nodePointer + "/overrides/" + engine::text::JsonPointerToken(self) + "/components/" +
                       engine::text::JsonPointerToken(className);
      if (!field.empty() && entry->contains(field)) at += "/" + engine::text::JsonPointerToken(field);
      return at;
    }
  }
  if (node->contains("prefab")) return nodePointer + "/prefab";
  return nodePointer;
}

/// Kinds named by card variants written in a file, in either form content has for them:
/// a component entry {"type": "InstructionStepItem", "moduleType": ...} or an override
/// {"InstructionStepItem": {"moduleType": ...}}.
void CollectWrittenVariants(const Json& value, std::set<std::string>& out) {
  if (value.is_object()) {
    if (value.value("type", Json()) == kStepItemComponent) {
      if (const auto kind = value.find("moduleType"); kind != value.end()) {
        if (auto name = KindName(*kind)) out.insert(*name);
      }
    }
    if (const auto item = value.find(kStepItemComponent); item != value.end() && item->is_object()) {
      if (const auto kind = item->find("moduleType"); kind != item->end()) {
        if (auto name = KindName(*kind)) out.insert(*name);
      }
    }
    for (const auto& [key, child] : value.items()) CollectWrittenVariants(child, out);
  } else if (value.is_array()) {
    for (const Json& child : value) CollectWrittenVariants(child, out);
  }
}

/// Template path of a bomb number: gift bombs are numbered from 1000 and live apart.
std::string BombFile(int number) {
  const std::string path =
      number >= Levels::kFirstGiftId ? Levels::GiftBombPath(number) : Levels::GeneralBombPath(number);
  return path + std::string(kJsonExtension);
}

/// A module's kind and looks once it is awake.
struct WokenModule {
  ModuleType kind = ModuleType::None;
  ModuleLooks looks;
  /// What the module found wrong with its own content (IContentCheck).
  std::vector<std::string> problems;
};

/// The field by which a code module (a keypad, lock drums) names its code provider.
constexpr const char* kPasswordProviderField = "m_passwordProvider";

/// One run of the checks over one content directory.
class Pass {
 public:
  Pass(const fs::path& dir, ContentValidator::Summary& summary)
      : m_dir(dir), m_library(m_world, dir), m_summary(summary) {}

  std::vector<ContentError> Run() {
    std::error_code ec;
    if (!fs::is_directory(m_dir, ec)) {
      m_problems.push_back({m_dir.string(), "/", "not a content directory (no such folder)"});
      return m_problems;
    }
    m_library.ValidateAll();
    for (const ContentError& e : m_library.errors()) m_brokenFiles.insert(e.file);

    const std::vector<std::string> files = ListContentFiles(m_dir);
    m_summary.files = files.size();
    for (const auto& f : files) {
      if (IsCardVariantFile(f)) m_cardVariantFiles.push_back(f);
    }
    // Module prefabs first, so that a kind is reported where it is declared rather than
    // where a bomb merely uses the prefab.
    std::vector<std::string> ordered;
    for (const auto& f : files) {
      if (f.starts_with("modules/")) ordered.push_back(f);
    }
    for (const auto& f : files) {
      if (!f.starts_with("modules/")) ordered.push_back(f);
    }
    for (const std::string& file : ordered) CheckTemplate(file);

    CheckCardVariants();
    CheckLevels();
    CheckCatalogue();
    CheckWorkshopTables();
    for (const std::string& file : files) CheckWalkPoints(file);

    // Library errors first within a file (they explain what the later checks skipped).
    std::vector<ContentError> all = m_library.errors();
    all.insert(all.end(), m_problems.begin(), m_problems.end());
    std::stable_sort(all.begin(), all.end(),
                     [](const ContentError& a, const ContentError& b) { return a.file < b.file; });
    return all;
  }

 private:
  struct KindUse {
    std::string file;
    std::string pointer;
  };

  void Report(const std::string& file, const std::string& pointer, std::string message) {
    m_problems.push_back({file, Shown(pointer), std::move(message)});
  }

  void CheckTemplate(const std::string& file) {
    if (file.starts_with(kScenesFolder) || m_brokenFiles.contains(file)) return;
    std::optional<Json> doc = ReadContentJson(m_dir / file);
    if (!doc || (doc->is_object() && doc->contains("$asset"))) return;
    const size_t errorsBefore = m_library.errors().size();
    Object* root = m_library.LoadTemplate(ResourceOf(file));
    if (root == nullptr || m_library.errors().size() != errorsBefore) return;

    std::unordered_map<const Object*, std::string> pointers;
    MapNodes(*doc, "", *root, pointers);

    if (file == ContentValidator::kStepCardFile || IsCardVariantFile(file)) CollectLoadedVariants(*root);
    if (file.starts_with("modules/") || file.starts_with("bombs/")) {
      CollectKinds(file, *doc, *root, pointers);
      CheckModuleContent(file, *doc, *root, pointers);
    }
    for (const auto& c : root->components()) {
      if (c->Type().name == kBombComponent) {
        CheckBomb(file, *doc, *c);
        CheckLooks(file, *root, pointers);
        CheckRemovalParts(file, *root, *c, pointers);
        CheckCrates(file, *root, pointers);
        break;
      }
    }
  }

  void CollectKinds(const std::string& file, const Json& doc, const Object& root,
                    const std::unordered_map<const Object*, std::string>& pointers) {
    root.Visit(/*includeInactive=*/true, [&](const Object& object) {
      for (const auto& c : object.components()) {
        const auto* module = dynamic_cast<const ModuleClass*>(c.get());
        if (module == nullptr) continue;
        // Many classes pick their kind when they wake (some from their own fields), so the
        // kind is read from an awoken copy rather than from the dormant template.
        const ModuleType type = Wake(object, *module).kind;
        if (type == ModuleType::None) continue;
        const Json kindJson = engine::Serializer<ModuleType>::Write(type);
        const std::string kind = kindJson.is_string() ? kindJson.get<std::string>() : kindJson.dump();
        if (file.starts_with("bombs/")) m_bombKinds.insert(kind);
        if (m_kinds.contains(kind)) continue;
        // The nearest object this file wrote a node for; objects from inside a prefab
        // point at the prefab line that brought them.
        const Object* at = &object;
        while (at != nullptr && !pointers.contains(at)) at = at->parent();
        std::string pointer;
        if (at == &object) {
          const std::string& nodePointer = pointers.at(at);
          pointer = FieldPointer(NodeAt(doc, nodePointer), nodePointer, c->Type().name, "moduleType");
        } else if (at != nullptr) {
          pointer = pointers.at(at) + "/prefab";
        }
        m_kinds.emplace(kind, KindUse{file, pointer});
        m_kindOrder.push_back(kind);
      }
      return true;
    });
  }

  void CollectLoadedVariants(const Object& root) {
    root.Visit(/*includeInactive=*/true, [&](const Object& object) {
      for (const auto& c : object.components()) {
        if (c->Type().name != kStepItemComponent) continue;
        const Json fields = c->Type().writeFields(*c);
        if (const auto kind = fields.find("moduleType"); kind != fields.end()) {
          if (auto name = KindName(*kind)) m_variants.insert(*name);
        }
      }
      return true;
    });
  }

  /// What a module is once it has woken: its kind and its looks, read from a live copy
  /// that is thrown away again (the templates stay dormant).
  const WokenModule& Wake(const Object& object, const ModuleClass& module) {
    if (const auto known = m_woken.find(&module); known != m_woken.end()) return known->second;
    size_t index = 0;
    while (object.components()[index].get() != &module) ++index;
    WokenModule woken{module.moduleType, module.GetLooks(), {}};
    if (Object* copy = m_world.Instantiate(object)) {
      copy->SetActive(true);
      if (const auto* live = dynamic_cast<const ModuleClass*>(copy->components()[index].get())) {
        woken = {live->moduleType, live->GetLooks(), {}};
      }
      if (auto* check = dynamic_cast<IContentCheck*>(copy->components()[index].get())) {
        woken.problems = check->ContentProblems();
      }
      m_world.Destroy(copy);
    }
    return m_woken.emplace(&module, std::move(woken)).first->second;
  }

  /// Each module's own checks (IContentCheck), and every code module's provider: an object
  /// named as `m_passwordProvider` must carry an IPasswordProvider (a slot machine).
  void CheckModuleContent(const std::string& file, const Json& doc, const Object& root,
                          const std::unordered_map<const Object*, std::string>& pointers) {
    auto pointerOf = [&](const Object* object, const std::string& className, const std::string& field) {
      const Object* at = object;
      while (at != nullptr && !pointers.contains(at)) at = at->parent();
      if (at == nullptr) return std::string();
      const std::string& nodePointer = pointers.at(at);
      return at == object ? FieldPointer(NodeAt(doc, nodePointer), nodePointer, className, field)
                          : nodePointer + "/prefab";
    };
    root.Visit(/*includeInactive=*/true, [&](const Object& object) {
      for (const auto& c : object.components()) {
        if (const auto* module = dynamic_cast<const ModuleClass*>(c.get())) {
          for (const std::string& problem : Wake(object, *module).problems) {
            Report(file, pointerOf(&object, c->Type().name, ""), fmt::format("{}: {}", object.name, problem));
          }
        }
        const Json fields = c->Type().writeFields(*c);
        const auto named = fields.find(kPasswordProviderField);
        if (named == fields.end() || !named->is_string()) continue;
        const std::string path = named->get<std::string>().substr(1);
        const Object* provider = nullptr;
        root.Visit(true, [&](const Object& o) {
          if (o.Path() == path) provider = &o;
          return provider == nullptr;
        });
        const bool provides =
            provider != nullptr && std::any_of(provider->components().begin(), provider->components().end(),
                                               [](const auto& pc) { return dynamic_cast<const IPasswordProvider*>(pc.get()) != nullptr; });
        if (!provides) {
          Report(file, pointerOf(&object, c->Type().name, kPasswordProviderField),
                 fmt::format("{} asks for its code from {}, which is no code provider (a slot machine on the same bomb)",
                             object.name, provider ? provider->name : path));
        }
      }
      return true;
    });
  }

  /// The looks checks of one bomb (module_looks_check.h): its modules as they are once
  /// awake, and the bodies its BombLevelSettings lists for the visual settings.
  void CheckLooks(const std::string& file, const Object& root,
                  const std::unordered_map<const Object*, std::string>& pointers) {
    auto pointerOf = [&](const Object* object) {
      while (object != nullptr && !pointers.contains(object)) object = object->parent();
      return object == nullptr ? std::string() : pointers.at(object);
    };
    std::vector<ModuleLooksCheck::Module> modules;
    std::vector<ModuleLooksCheck::Body> bodies;
    root.Visit(/*includeInactive=*/true, [&](const Object& object) {
      for (const auto& c : object.components()) {
        if (const auto* module = dynamic_cast<const ModuleClass*>(c.get())) {
          const WokenModule& woken = Wake(object, *module);
          modules.push_back({&object, module, woken.kind, woken.looks, pointerOf(&object)});
          if (const auto* board = dynamic_cast<const ParkingJam*>(module)) {
            for (const std::string& problem : ParkingBoardProblems(*board)) {
              Report(file, pointerOf(&object), "parking board " + object.name + ": " + problem);
            }
          }
        } else if (const auto* settings = dynamic_cast<const BombLevelSettings*>(c.get())) {
          for (const auto& item : settings->m_settings.m_items) {
            for (const auto& ref : item.m_bombs) {
              const Object* body = ref.get();
              if (body == nullptr) continue;
              if (auto color = ModuleLooksCheck::BodyColor(*body)) bodies.push_back({body->name, *color});
            }
          }
        }
      }
      return true;
    });
    const ModuleLooksCheck check(
        m_dir, [&](const std::string& pointer, std::string message) { Report(file, pointer, std::move(message)); });
    check.CheckBomb(modules, bodies);
  }

  /// Parts a player takes off the bomb: a pack needs batteries and a part its looks, or
  /// there is nothing to take off; a screw plate never completes, so it may not stand in
  /// the bomb's module list.
  void CheckRemovalParts(const std::string& file, const Object& root, const engine::Component& info,
                         const std::unordered_map<const Object*, std::string>& pointers) {
    auto pointerOf = [&](const Object* object) {
      while (object != nullptr && !pointers.contains(object)) object = object->parent();
      return object == nullptr ? std::string() : pointers.at(object);
    };
    auto children = [](const engine::Ref<Object>& ref) { return ref ? ref->childCount() : size_t{0}; };
    // A pack's batteries are its cells that are switched on.
    auto activeChildren = [](const engine::Ref<Object>& ref) {
      size_t n = 0;
      for (size_t i = 0; ref && i < ref->childCount(); ++i) n += ref->GetChild(i)->activeSelf() ? 1 : 0;
      return n;
    };
    root.Visit(/*includeInactive=*/true, [&](const Object& object) {
      if (const auto* pack = object.GetComponent<BatteryRemoveScript>(); pack && activeChildren(pack->batteries) == 0) {
        Report(file, pointerOf(&object),
               fmt::format("battery pack \"{}\" has no batteries (no active children under its \"batteries\" node), so "
                           "there is nothing to take out",
                           object.name));
      }
      if (const auto* part = object.GetComponent<RemovablePartsScripts>(); part && children(part->partStates) == 0) {
        Report(file, pointerOf(&object),
               fmt::format("removable part \"{}\" has no looks (no children under its \"partStates\" node), so "
                           "there is nothing to pull off",
                           object.name));
      }
      return true;
    });
    const auto* bomb = dynamic_cast<const BombInfo*>(&info);
    if (bomb == nullptr) return;
    for (size_t i = 0; i < bomb->modules.size(); ++i) {
      const Object* listed = bomb->modules[i].get();
      if (listed == nullptr || listed->GetComponent<BlockingPanelScript>() == nullptr) continue;
      const std::string listPointer = FieldPointer(&m_docOfBomb, "", kBombComponent, "modules");
      Report(file, listPointer.ends_with("/modules") ? listPointer + "/" + std::to_string(i) : listPointer,
             fmt::format("screw plate \"{}\" is in the bomb's module list, but a plate never completes (it only "
                         "uncovers what lies behind it): list the modules it covers instead",
                         listed->name));
    }
  }

  /// Crates: every crate and crate event is named, an event has a crate of its name below
  /// it, and what opens a crate is not in the bomb's module list (a watched module there
  /// costs a penalty when the controller has not asked for it; one that opens its crate
  /// directly never reports and could never be solved).
  void CheckCrates(const std::string& file, const Object& root,
                   const std::unordered_map<const Object*, std::string>& pointers) {
    const auto* info = root.GetComponent<BombInfo>();
    if (info == nullptr) return;
    auto pointerOf = [&](const Object* object) {
      while (object != nullptr && !pointers.contains(object)) object = object->parent();
      return object == nullptr ? std::string() : pointers.at(object);
    };
    std::set<const Object*> listed;
    for (const auto& ref : info->modules) {
      if (const Object* o = ref.get()) listed.insert(o);
    }
    const auto helpers = root.GetComponentsInChildren<ModuleSpecialEventHelper>(true);
    for (const ModuleSpecialEventHelper* helper : helpers) {
      if (!helper->SpecialEventName().empty()) continue;
      Report(
          file, pointerOf(&helper->object()),
          fmt::format("bomb '{}': crate '{}' is unnamed (ModuleSpecialEventHelper m_specialEventName): no crate "
                      "event can open it",
                      root.name, helper->object().parent() ? helper->object().parent()->name : helper->object().name));
    }
    for (const ModuleCompletionSpecialEvent* event : root.GetComponentsInChildren<ModuleCompletionSpecialEvent>(true)) {
      const std::string at = pointerOf(&event->object());
      if (event->m_specialEventName.empty()) {
        Report(file, at,
               fmt::format("bomb '{}': crate event on '{}' is unnamed (m_specialEventName): it opens no crate",
                           root.name, event->object().name));
      } else {
        const auto holders = event->GetComponentsInChildren<ModuleSpecialEventHelper>(true);
        const bool found = std::any_of(holders.begin(), holders.end(), [&](const ModuleSpecialEventHelper* h) {
          return h->SpecialEventName() == event->m_specialEventName;
        });
        if (!found) {
          Report(file, at,
                 fmt::format("bomb '{}': no crate named '{}' below the crate event on '{}'", root.name,
                             event->m_specialEventName, event->object().name));
        }
      }
      for (const auto& ref : event->modules) {
        const Object* watched = ref.get();
        if (watched == nullptr || !listed.contains(watched)) continue;
        Report(file, pointerOf(watched),
               fmt::format("bomb '{}': crate module '{}' is in the bomb's module list; completing it to open the "
                           "crate would cost a penalty",
                           root.name, watched->name));
      }
    }
    for (const Object* o : listed) {
      const auto* module = o->GetComponent<ModuleClass>();
      if (module == nullptr || !module->specialEventModule) continue;
      Report(file, pointerOf(o),
             fmt::format("bomb '{}': module '{}' opens a crate instead of reporting (specialEventModule), so as one "
                         "of the bomb's modules it could never be solved",
                         root.name, o->name));
    }
  }

  void CheckBomb(const std::string& file, const Json& doc, const engine::Component& info) {
    m_docOfBomb = doc;
    ++m_summary.bombs;
    m_bombFiles.insert(file);
    const Json fields = info.Type().writeFields(info);
    auto pointerOf = [&](const std::string& field) { return FieldPointer(&doc, "", kBombComponent, field); };

    size_t moduleCount = 0;
    size_t present = 0;
    if (const auto modules = fields.find("modules"); modules != fields.end() && modules->is_array()) {
      moduleCount = modules->size();
      present = static_cast<size_t>(
          std::count_if(modules->begin(), modules->end(), [](const Json& m) { return !m.is_null(); }));
    }
    if (present == 0) {
      Report(file, pointerOf("modules"),
             "bomb template without modules: BombInfo lists no module to draw the ones to solve from");
    }
    if (const auto mandatory = fields.find("mandatoryModulesID"); mandatory != fields.end() && mandatory->is_array()) {
      const std::string listPointer = pointerOf("mandatoryModulesID");
      const bool written = listPointer.ends_with("/mandatoryModulesID");
      for (size_t k = 0; k < mandatory->size(); ++k) {
        const Json& id = (*mandatory)[k];
        if (!id.is_number_integer()) continue;
        const long long index = id.get<long long>();
        if (index >= 0 && static_cast<size_t>(index) < moduleCount) continue;
        const std::string range = moduleCount == 0
                                      ? "the bomb has no modules"
                                      : fmt::format("the bomb has {} module{}, indices 0 to {}", moduleCount,
                                                    moduleCount == 1 ? "" : "s", moduleCount - 1);
        Report(file, written ? listPointer + "/" + std::to_string(k) : listPointer,
               fmt::format("mandatory module index {} is out of range ({})", index, range));
      }
    }
    if (const auto toSolve = fields.find("modulesToSolve"); toSolve != fields.end() && toSolve->is_number_integer()) {
      const long long count = toSolve->get<long long>();
      if (count < 1) {
        Report(file, pointerOf("modulesToSolve"),
               fmt::format("modulesToSolve is {}; a bomb needs at least 1 module to solve", count));
      }
    }
  }

  void CheckCardVariants() {
    const std::string cardFile = ContentValidator::kStepCardFile;
    m_summary.moduleKinds = m_bombKinds.size();
    std::error_code ec;
    if (!fs::is_regular_file(m_dir / cardFile, ec)) {
      Report(cardFile, "/",
             "missing: the instruction card variants (InstructionStepItem) are authored here, so no module kind can be "
             "matched with a card variant");
      return;
    }
    // The files as written count even when they do not load (the library reports why); the
    // loaded templates add variants that come from prefabs or from defaults. Besides the
    // step card template, each kind's own variant may live beside its prefab.
    if (std::optional<Json> doc = ReadContentJson(m_dir / cardFile)) CollectWrittenVariants(*doc, m_variants);
    for (const std::string& file : m_cardVariantFiles) {
      if (std::optional<Json> doc = ReadContentJson(m_dir / file)) CollectWrittenVariants(*doc, m_variants);
    }
    m_summary.cardVariants = m_variants.size();
    // Where this content authors its variants: the step card template, and the card files
    // beside the module prefabs once it has any.
    std::string places = cardFile;
    if (!m_cardVariantFiles.empty()) {
      places += fmt::format(" nor in a card file beside the module prefabs ({}<group>/<name>{})", kCardVariantFolder,
                            kCardVariantSuffix);
    }
    for (const std::string& kind : m_kindOrder) {
      if (m_variants.contains(kind)) continue;
      const KindUse& use = m_kinds.at(kind);
      Report(use.file, use.pointer,
             fmt::format("module kind \"{}\" has no instruction card variant (no {} with this moduleType in {})", kind,
                         kStepItemComponent, places));
    }
  }

  /// A bomb number named at `pointer` of `file`: its template must exist and be a bomb.
  void CheckBombNumber(const std::string& file, const std::string& pointer, int number, const std::string& who) {
    const std::string bomb = BombFile(number);
    std::error_code ec;
    if (!fs::is_regular_file(m_dir / bomb, ec)) {
      Report(file, pointer, fmt::format("{} names bomb {}, which has no template (no file {})", who, number, bomb));
      return;
    }
    if (!m_bombFiles.contains(bomb) && !m_brokenFiles.contains(bomb)) {
      Report(file, pointer,
             fmt::format("{} names bomb {}, but {} is not a bomb template (its root has no {})", who, number, bomb,
                         kBombComponent));
    }
  }

  // The workshop's tables, when the content has them: levels run 1, 2, 3 … without gaps,
  // nothing negative, every character a workers level names is a workshop character.
  template <typename T>
  bool LoadWorkshopTable(const char* path, T& out) {
    const std::string file = std::string(path) + ".json";
    std::error_code ec;
    if (!fs::is_regular_file(m_dir / file, ec) || m_brokenFiles.contains(file)) return false;
    return m_library.LoadAsset(path, out);
  }

  void ReportTable(const char* path, const std::string& why) {
    if (!why.empty()) Report(std::string(path) + ".json", "/", why);
  }

  void CheckWorkshopTables() {
    WorkshopConfig workshop;
    if (LoadWorkshopTable(WorkshopInstaller::kWorkshopConfigPath, workshop)) {
      ReportTable(WorkshopInstaller::kWorkshopConfigPath, workshop.Check());
    }
    CashMachineConfig cash;
    if (LoadWorkshopTable(WorkshopInstaller::kCashMachineConfigPath, cash)) {
      ReportTable(WorkshopInstaller::kCashMachineConfigPath, cash.Check());
    }
    CoefficientConfig coefficient;
    if (LoadWorkshopTable(WorkshopInstaller::kCoefficientConfigPath, coefficient)) {
      ReportTable(WorkshopInstaller::kCoefficientConfigPath, coefficient.Check());
    }
    CharactersConfig characters;
    if (LoadWorkshopTable(WorkshopInstaller::kCharactersConfigPath, characters)) {
      ReportTable(WorkshopInstaller::kCharactersConfigPath, CharactersConfig::Check(characters.m_charactersData));
    }
    characters.UpdateConfig();
    UpgradeWorkersConfig workers;
    workers.SetCharactersConfig(&characters);
    if (LoadWorkshopTable(WorkshopInstaller::kUpgradeWorkersConfigPath, workers)) {
      ReportTable(WorkshopInstaller::kUpgradeWorkersConfigPath, workers.Check(workers.m_upgradesData));
    }
  }

  // A scene whose characters walk: its floor's navigation mesh is baked as the game bakes
  // it at load, and every point a character walks to has a navigable spot within the
  // distance the walker looks (else the character would skip it forever).
  void CheckWalkPoints(const std::string& file) {
    if (!file.starts_with(kScenesFolder) || !file.ends_with(".json") || m_brokenFiles.contains(file)) return;
    std::optional<Json> doc = ReadContentJson(m_dir / file);
    if (!doc || !doc->is_object() || doc->dump().find("WorkshopCharacterWalker") == std::string::npos) return;
    const std::string name = file.substr(kScenesFolder.size(), file.size() - kScenesFolder.size() - 5);
    engine::Scene* scene = m_world.CreateScene(name);
    if (scene == nullptr || !m_library.BuildScene(*scene)) return;  // reported by the library
    std::unordered_map<const Object*, std::string> pointers;
    const auto objects = doc->find("objects");
    std::vector<Object*> roots = scene->GetRootObjects();
    if (objects != doc->end() && objects->is_array() && objects->size() == roots.size()) {
      for (size_t i = 0; i < roots.size(); ++i) MapNodes((*objects)[i], "/objects/" + std::to_string(i), *roots[i], pointers);
    }
    const auto where = [&](const Object& o) {
      const auto found = pointers.find(&o);
      return found == pointers.end() ? std::string("/") : found->second;
    };
    const engine::NavMeshSurface* floor = nullptr;
    std::vector<const WorkshopCharacterWalker*> walkers;
    for (Object* root : roots) {
      for (engine::NavMeshSurface* s : root->GetComponentsInChildren<engine::NavMeshSurface>(true)) {
        if (const std::string why = s->Bake(); !why.empty()) {
          Report(file, where(s->object()), fmt::format("the navigation surface \"{}\" does not bake: {}", s->object().name, why));
        } else {
          floor = s;
        }
      }
      for (const WorkshopCharacterWalker* w : root->GetComponentsInChildren<WorkshopCharacterWalker>(true)) {
        walkers.push_back(w);
      }
    }
    for (const WorkshopCharacterWalker* w : walkers) {
      if (floor == nullptr) {
        Report(file, where(w->object()),
               fmt::format("character \"{}\" walks, but the scene has no navigation surface that bakes", w->object().name));
        continue;
      }
      for (size_t i = 0; i < w->m_points.size(); ++i) {
        const Object* point = w->m_points[i].get();
        if (point == nullptr) continue;
        const engine::Vec3 p = point->transform().position();
        if (!floor->navMesh().SamplePosition(p, WorkshopCharacterWalker::kPointSearchDistance)) {
          Report(file, where(w->object()),
                 fmt::format("character \"{}\" walks to \"{}\" at ({}, {}, {}), which has no navigable spot within {} "
                             "of it on the floor's navigation mesh",
                             w->object().name, point->name, p.x, p.y, p.z, WorkshopCharacterWalker::kPointSearchDistance));
        }
      }
    }
  }

  void CheckLevels() {
    const std::string file = ContentValidator::kLevelsConfigFile;
    std::error_code ec;
    if (!fs::is_regular_file(m_dir / file, ec)) {
      Report(file, "/", "missing: the configured level list (LevelsConfig) is read from this file");
      return;
    }
    std::optional<Json> doc = ReadContentJson(m_dir / file);
    if (!doc || !doc->is_object()) return;  // reported by the library
    const auto levels = doc->find("levels");
    if (levels == doc->end() || !levels->is_array()) return;
    m_summary.levels = levels->size();
    for (size_t i = 0; i < levels->size(); ++i) {
      const Json& level = (*levels)[i];
      if (!level.is_object()) continue;
      const auto bombs = level.find("sub_levels");
      if (bombs == level.end() || !bombs->is_array()) continue;
      const Json number = level.value("level_number", Json());
      const std::string who = number.is_number_integer() ? "level " + std::to_string(number.get<long long>())
                                                         : "level entry " + std::to_string(i);
      for (size_t j = 0; j < bombs->size(); ++j) {
        const Json& bomb = (*bombs)[j];
        if (!bomb.is_number_integer()) continue;
        CheckBombNumber(file, fmt::format("/levels/{}/sub_levels/{}", i, j), bomb.get<int>(), who);
      }
    }
  }

  void CheckCatalogue() {
    const std::string file = ContentValidator::kCatalogueFile;
    std::optional<Json> doc = ReadContentJson(m_dir / file);
    if (!doc || !doc->is_object()) return;  // the catalogue is optional; a broken one is reported by the library
    for (const char* list : {"GeneralLevels", "GiftLevels"}) {
      const auto items = doc->find(list);
      if (items == doc->end() || !items->is_array()) continue;
      const bool gifts = std::string_view(list) == "GiftLevels";
      for (size_t i = 0; i < items->size(); ++i) {
        const Json& item = (*items)[i];
        if (!item.is_object() || !item.contains("m_id") || !item["m_id"].is_number_integer()) continue;
        const int number = item["m_id"].get<int>();
        const std::string pointer = fmt::format("/{}/{}/m_id", list, i);
        if (gifts != (number >= Levels::kFirstGiftId)) {
          Report(file, pointer,
                 gifts ? fmt::format("bomb {} is listed among the gift bombs, but gift bombs are numbered from {}",
                                     number, Levels::kFirstGiftId)
                       : fmt::format("bomb {} is listed among the ordinary bombs, but numbers from {} are gift bombs",
                                     number, Levels::kFirstGiftId));
          continue;
        }
        CheckBombNumber(file, pointer, number, "the catalogue");
      }
    }
  }

  fs::path m_dir;
  /// The file of the bomb being checked (CheckBomb sets it for the checks that follow).
  Json m_docOfBomb;
  engine::World m_world;
  engine::ContentLibrary m_library;
  ContentValidator::Summary& m_summary;
  std::set<std::string> m_brokenFiles;
  std::set<std::string> m_bombFiles;
  std::map<std::string, KindUse> m_kinds;
  /// The kinds of the modules on bombs (the ones a player meets).
  std::set<std::string> m_bombKinds;
  std::map<const ModuleClass*, WokenModule> m_woken;
  std::vector<std::string> m_kindOrder;
  std::set<std::string> m_variants;
  /// The card variant files beside the module prefabs.
  std::vector<std::string> m_cardVariantFiles;
  std::vector<ContentError> m_problems;
};

}  // namespace

ContentValidator::ContentValidator(std::filesystem::path contentDir) : m_contentDir(std::move(contentDir)) {}

std::vector<engine::ContentError> ContentValidator::Run() {
  m_summary = {};
  Pass pass(m_contentDir, m_summary);
  return pass.Run();
}

std::string ContentValidator::SummaryLine() const {
  return fmt::format("content OK: {} files, {} bombs, {} module kinds with {} card variants, {} levels",
                     m_summary.files, m_summary.bombs, m_summary.moduleKinds, m_summary.cardVariants, m_summary.levels);
}

}  // namespace game
