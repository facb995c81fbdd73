# Warnings and sanitizers for the project's own targets (third-party headers are SYSTEM).
add_library(defuse_options INTERFACE)
target_compile_options(defuse_options INTERFACE -Wall -Wextra -Werror)
# GCC 12 at -O2 reports std::string copies inlined from libstdc++ as out-of-bounds accesses
# (GCC bugs 105329, 105651 and relatives): these warnings fire on correct code only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(defuse_options INTERFACE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                                                  -Wno-restrict)
endif()
target_compile_definitions(defuse_options INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
if(DEFUSE_SANITIZE)
  target_compile_options(defuse_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(defuse_options INTERFACE -fsanitize=address,undefined)
endif()

# Heavy, stable headers shared by most translation units.
function(defuse_pch target)
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <memory> <string> <string_view> <vector> <unordered_map>
    <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/core.h>)
endfunction()

# Adds a unit-test executable for one library:
#   defuse_add_tests(name SOURCES ... LIBS ... [GL])
# GL marks tests that open a window (label "gl"): scripts/test runs them under the sanitizers
# without LeakSanitizer, which cannot match the GL driver's own allocations once the driver is
# unloaded, and whose slow unwinding deadlocks inside the software rasteriser's compiler.
function(defuse_add_tests name)
  cmake_parse_arguments(ARG "GL" "" "SOURCES;LIBS" ${ARGN})
  if(NOT DEFUSE_TESTS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} defuse_options GTest::gmock GTest::gtest_main)
  defuse_pch(${name})
  set(label unit)
  if(ARG_GL)
    set(label gl)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS ${label})
endfunction()

# Links libraries that hold self-registering components in full, so that every
# component registration runs even when nothing else references its object file. The
# archives are passed whole ahead of the normal link line; the normal references later on
# pull nothing more from them, so a library may also be linked normally elsewhere.
function(defuse_link_whole target)
  if(NOT TARGET ${target})
    return()  # a test or benchmark left out of this build
  endif()
  foreach(lib ${ARGN})
    if(NOT TARGET ${lib})
      continue()  # left out of this build (DEFUSE_GAME_FOLDERS / DEFUSE_ENGINE_FOLDERS)
    endif()
    target_link_libraries(${target} PRIVATE ${lib})
    # One SHELL: group per library: link options are de-duplicated, groups are not split.
    target_link_options(${target} PRIVATE "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
    add_dependencies(${target} ${lib})
  endforeach()
endfunction()

# Adds a Google Benchmark program: defuse_add_bench(name SOURCES ... LIBS ...)
function(defuse_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT DEFUSE_BENCH)
    return()
  endif()
  foreach(lib ${ARG_LIBS})
    if(lib MATCHES "^(game|engine)_" AND NOT TARGET ${lib})
      return()  # its subsystem is left out of this build
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} defuse_options benchmark::benchmark)
  defuse_pch(${name})
endfunction()

# Every game library that registers components, linked whole (see defuse_link_whole), for
# the programs that load any game content: the game, the content tool, scenario tests.
# Libraries left out of this build (DEFUSE_GAME_FOLDERS) are skipped.
set(DEFUSE_GAME_COMPONENT_LIBS
  game_profile game_startup game_modules game_ui game_remote game_level_config game_analytics game_ads
  game_module_base game_level_bomb game_level_input game_level_controller game_module_wires game_module_buttons
  game_instructions game_hud game_rewards game_results game_map_screen)
function(defuse_link_game target)
  set(present)
  foreach(lib ${DEFUSE_GAME_COMPONENT_LIBS})
    if(TARGET ${lib})
      list(APPEND present ${lib})
    endif()
  endforeach()
  defuse_link_whole(${target} ${present})
endfunction()
