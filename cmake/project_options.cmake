# Warnings, sanitizers, debug information, the precompiled headers and the library kind of
# the project's own targets (third-party headers are SYSTEM).
#
# Build-size decisions (measured figures in docs/engine.md, "Build cost"):
# - The engine and game libraries are shared libraries. Every test and benchmark program
#   links the same few libraries instead of carrying its own copy of their code and debug
#   information, and a library is always loaded whole, so a component that registers itself
#   by name is there in every program that links its library — no registration can be lost
#   to the static linker's pruning, and no list of libraries to link "whole" is kept.
# - Debug information is split into .dwo files beside the objects (-gsplit-dwarf): the
#   linker never copies it, so linking is quick and it exists once on disk.
# - One precompiled header per build (and one for the tests, with GoogleTest), reused by
#   every target instead of being compiled once per target.
# (Static libraries would need every component library linked whole; there is no option.)
set(BUILD_SHARED_LIBS ON)

add_library(defuse_options INTERFACE)
target_compile_options(defuse_options INTERFACE -Wall -Wextra -Werror)
if(DEFUSE_UNITY AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a unity batch a source file is no longer the main file, so GCC takes a class of the
  # file that holds a type from its anonymous namespace for one declared in a header.
  target_compile_options(defuse_options INTERFACE -Wno-subobject-linkage)
endif()
# Every object is position independent (the shared libraries need it), executables too, so
# that all of them can reuse one precompiled header.
target_compile_options(defuse_options INTERFACE -fPIC)
# GCC 12 at -O2 reports std::string copies inlined from libstdc++ as out-of-bounds accesses
# (GCC bugs 105329, 105651 and relatives): these warnings fire on correct code only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(defuse_options INTERFACE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread
                                                  -Wno-restrict)
endif()
target_compile_definitions(defuse_options INTERFACE GLM_FORCE_RADIANS GLM_ENABLE_EXPERIMENTAL)
# fmt's shared-library define reaches every target, so that the one precompiled header
# (which holds fmt) matches every translation unit that reuses it.
target_link_libraries(defuse_options INTERFACE fmt::fmt)
# Line tables and function names (-g1) are what backtraces, sanitizer reports, crash
# reports and profiles need, at about two thirds of the compile time of full debug
# information; -DDEFUSE_DEBUG_INFO=full gives local variables and types for a debugger.
set(DEFUSE_DEBUG_INFO "lines" CACHE STRING "Debug information in builds that have it: lines or full")
set_property(CACHE DEFUSE_DEBUG_INFO PROPERTY STRINGS lines full)
if(CMAKE_BUILD_TYPE MATCHES "Deb")
  target_compile_options(defuse_options INTERFACE -gsplit-dwarf)
  if(DEFUSE_DEBUG_INFO STREQUAL "lines")
    target_compile_options(defuse_options INTERFACE -g1)
  endif()
endif()
# Calls inside a library stay direct; every linked library is loaded (registrations).
target_compile_options(defuse_options INTERFACE -fno-semantic-interposition)
target_link_options(defuse_options INTERFACE -Wl,--no-as-needed)
if(DEFUSE_FUZZ)
  # Every library is instrumented for coverage; only the fuzz programs link libFuzzer's main.
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "DEFUSE_FUZZ needs clang (cmake -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  # Warnings are the normal builds' business; clang warns of other things.
  target_compile_options(defuse_options INTERFACE -Wno-error -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                                                  -fno-sanitize-recover=undefined)
  target_link_options(defuse_options INTERFACE -fsanitize=address,undefined)
endif()
if(DEFUSE_TSAN)
  # ThreadSanitizer cannot share a process with AddressSanitizer. scripts/test builds only the
  # test programs of the services that run work on threads of their own in such a tree.
  if(DEFUSE_SANITIZE OR DEFUSE_FUZZ)
    message(FATAL_ERROR "DEFUSE_TSAN cannot be combined with DEFUSE_SANITIZE or DEFUSE_FUZZ: use a build tree of its own")
  endif()
  target_compile_options(defuse_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(defuse_options INTERFACE -fsanitize=thread)
endif()
if(DEFUSE_SANITIZE)
  target_compile_options(defuse_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(defuse_options INTERFACE -fsanitize=address,undefined)
endif()

# The precompiled headers: heavy, stable headers shared by most translation units, compiled
# once per build by the two holder targets and reused by every other target.
set(DEFUSE_PCH_HEADERS
  <algorithm> <chrono> <deque> <functional> <map> <memory> <mutex> <optional> <string> <string_view> <typeindex>
  <unordered_map> <vector> <nlohmann/json.hpp> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <fmt/core.h>)
file(WRITE ${CMAKE_BINARY_DIR}/defuse_pch.cpp "// Holds the precompiled header.\n")
add_library(defuse_pch_holder STATIC ${CMAKE_BINARY_DIR}/defuse_pch.cpp)
target_link_libraries(defuse_pch_holder PRIVATE defuse_options nlohmann_json::nlohmann_json glm::glm)
target_precompile_headers(defuse_pch_holder PRIVATE ${DEFUSE_PCH_HEADERS})
if(DEFUSE_TESTS)
  add_library(defuse_test_pch_holder STATIC ${CMAKE_BINARY_DIR}/defuse_pch.cpp)
  target_link_libraries(defuse_test_pch_holder PRIVATE defuse_options nlohmann_json::nlohmann_json glm::glm
                                                       GTest::gmock GTest::gtest)
  target_precompile_headers(defuse_test_pch_holder PRIVATE ${DEFUSE_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
endif()

function(defuse_pch target)
  target_precompile_headers(${target} REUSE_FROM defuse_pch_holder)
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
  target_precompile_headers(${name} REUSE_FROM defuse_test_pch_holder)
  set(label unit)
  if(ARG_GL)
    set(label gl)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy" LABELS ${label})
endfunction()

# Adds a Google Benchmark program: defuse_add_bench(name SOURCES ... LIBS ... [DISPLAY]).
# Every benchmark also runs once, briefly, as a test (label "bench"; "gl" too when it needs
# a display), so that none can rot unnoticed.
function(defuse_add_bench name)
  cmake_parse_arguments(ARG "DISPLAY" "" "SOURCES;LIBS" ${ARGN})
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
  if(DEFUSE_TESTS)
    set(labels bench)
    if(ARG_DISPLAY)
      list(APPEND labels gl)
    endif()
    add_test(NAME ${name}.once COMMAND ${name} --benchmark_min_time=0.001 --benchmark_repetitions=1)
    # A benchmark that reports an error, a scene that cannot load or an unknown component fails.
    set_tests_properties(${name}.once PROPERTIES LABELS "${labels}" TIMEOUT 300
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy;DEFUSE_BENCH_ONCE=1"
                         FAIL_REGULAR_EXPRESSION "ERROR OCCURRED|unknown component|failed to load")
  endif()
endfunction()

# The libraries (shared or static) that the folders under `dir` declare, in declaration
# order: the programs that load game content link every one of them.
function(defuse_libraries_under dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t ${targets})
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(SHARED|STATIC)_LIBRARY$")
      list(APPEND found ${t})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    defuse_libraries_under(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Links libraries into `target`, skipping what this build leaves out: the target itself
# (tests or benchmarks turned off) and libraries of folders not built (DEFUSE_GAME_FOLDERS,
# DEFUSE_ENGINE_FOLDERS).
function(defuse_link target)
  if(NOT TARGET ${target})
    return()
  endif()
  foreach(lib ${ARGN})
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# Links the whole game (the composition root, which links every game library) into a
# program or test that loads game content.
function(defuse_link_game target)
  defuse_link(${target} game_root)
endfunction()
