# Helpers shared by every module and test folder.

set(DEFLECT_WARNINGS -Wall -Wextra)
# Options for the test executables alone, after the build type's: the asan
# preset runs the code under test at -O1 and compiles the test bodies at -O0.
set(DEFLECT_TEST_OPTIONS "" CACHE STRING "Extra compile options for the test executables")
# GCC 12 reports false -Warray-bounds / -Wrestrict inside libstdc++'s string and
# tree code when optimising (GCC bugs 105329, 105651); they are not ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND DEFLECT_WARNINGS -Wno-array-bounds -Wno-restrict)
endif()

# Precompiled headers: the standard, glm and GoogleTest headers that most files
# include are parsed once per build, not once per file. Every library shares one
# precompiled set and every test another (deflect_pch), so their compile flags
# must match those of the targets that made the set; targets with flags of their
# own (the fuzzing marks of fuzz/) turn it off with DISABLE_PRECOMPILE_HEADERS.
option(DEFLECT_PCH "Precompile the common system headers" ON)
set(DEFLECT_PCH_HEADERS
  <algorithm> <cmath> <cstddef> <cstdint> <functional> <map> <memory> <optional>
  <stdexcept> <string> <string_view> <utility> <vector>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/geometric.hpp> <glm/mat4x4.hpp>
  <glm/gtc/quaternion.hpp>)

# deflect_pch(TARGET lib|test)
function(deflect_pch target kind)
  if(NOT DEFLECT_PCH)
    return()
  endif()
  set(donor deflect_pch_${kind})
  if(NOT TARGET ${donor})
    set(anchor ${PROJECT_BINARY_DIR}/${donor}.cpp)
    if(NOT EXISTS ${anchor})
      file(WRITE ${anchor} "")
    endif()
    add_library(${donor} OBJECT ${anchor})
    target_compile_options(${donor} PRIVATE ${DEFLECT_WARNINGS})
    target_link_libraries(${donor} PRIVATE glm::glm)
    set(headers ${DEFLECT_PCH_HEADERS})
    set(include_targets glm::glm)
    if(kind STREQUAL "test")
      target_compile_options(${donor} PRIVATE ${DEFLECT_TEST_OPTIONS})
      target_link_libraries(${donor} PRIVATE GTest::gtest)
      list(APPEND headers <gtest/gtest.h>)
      list(APPEND include_targets GTest::gtest)
    endif()
    # A header whose text follows the time stamps and sizes of every file in
    # the set (cmake/PchInputs.cmake), checked at each build: a system header
    # changed in any way makes the set again.
    set(listed ${PROJECT_BINARY_DIR}/${donor}_headers.hxx)
    set(inputs ${PROJECT_BINARY_DIR}/${donor}_inputs.h)
    list(JOIN headers "\n#include " includes)
    file(CONFIGURE OUTPUT ${listed} CONTENT "#include ${includes}\n")
    if(NOT EXISTS ${inputs})
      file(WRITE ${inputs} "")
    endif()
    separate_arguments(flags NATIVE_COMMAND "${CMAKE_CXX_FLAGS}")
    foreach(t IN LISTS include_targets)
      get_target_property(dirs ${t} INTERFACE_INCLUDE_DIRECTORIES)
      foreach(dir IN LISTS dirs)
        if(dir AND NOT dir IN_LIST CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES AND NOT "-I${dir}" IN_LIST flags)
          list(APPEND flags "-I${dir}")
        endif()
      endforeach()
    endforeach()
    add_custom_target(${donor}_inputs
      COMMAND ${CMAKE_COMMAND} -DOUTPUT=${inputs} -DLIST=${listed} -P ${PROJECT_SOURCE_DIR}/cmake/PchInputs.cmake
              -- ${CMAKE_CXX_COMPILER} ${flags} ${CMAKE_CXX${CMAKE_CXX_STANDARD}_STANDARD_COMPILE_OPTION}
      BYPRODUCTS ${inputs}
      COMMENT "Checking the inputs of the precompiled ${kind} headers"
      VERBATIM)
    add_dependencies(${donor} ${donor}_inputs)
    target_precompile_headers(${donor} PRIVATE ${inputs} ${headers})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()

# deflect_module(NAME [DEPS targets...] [PRIVATE_DEPS targets...] [SOURCES files...])
# Declares the library of the current folder. Without SOURCES it takes every
# .cpp file of the folder (not its subfolders). A folder with no sources gives a
# header-only INTERFACE library. Headers are included from the repository root:
#   #include "engine/base/errors.h"
function(deflect_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS;SOURCES" ${ARGN})
  if(NOT M_SOURCES)
    file(GLOB M_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(M_SOURCES)
    add_library(${name} STATIC ${M_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_compile_options(${name} PRIVATE ${DEFLECT_WARNINGS})
    target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
    deflect_pch(${name} lib)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# deflect_test(NAME [DEPS targets...] [SOURCES files...] [PREFIX text] [ENVIRONMENT VAR value])
# One GoogleTest executable per test folder; without SOURCES it takes every
# *_test.cpp of the folder. Each test case is registered with CTest when the
# tests run, so the build never has to execute test binaries. PREFIX goes in
# front of every CTest name (for a second build of the same tests). ENVIRONMENT
# sets one more variable for every test.
function(deflect_test name)
  cmake_parse_arguments(T "" "PREFIX" "DEPS;SOURCES;ENVIRONMENT" ${ARGN})
  if(T_ENVIRONMENT)
    list(GET T_ENVIRONMENT 0 env_name)
    list(GET T_ENVIRONMENT 1 env_value)
    set(T_ENVIRONMENT ENVIRONMENT_MODIFICATION "${env_name}=set:${env_value}")
  endif()
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${DEFLECT_WARNINGS} ${DEFLECT_TEST_OPTIONS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Tests find their fixture files through DEFLECT_SOURCE_DIR.
  target_compile_definitions(${name} PRIVATE DEFLECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  deflect_pch(${name} test)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    TEST_PREFIX "${T_PREFIX}"
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    PROPERTIES ENVIRONMENT "DEFLECT_SOURCE_DIR=${PROJECT_SOURCE_DIR}" ${T_ENVIRONMENT})
endfunction()

# deflect_platform_sources(OUT [NATIVE files...] [WEB files...])
# Every .cpp file of the current folder, less the files of the other platform:
# NATIVE files are left out of the browser build, WEB files out of the native one.
function(deflect_platform_sources out)
  cmake_parse_arguments(P "" "" "NATIVE;WEB" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(EMSCRIPTEN)
    set(drop ${P_NATIVE})
  else()
    set(drop ${P_WEB})
  endif()
  foreach(file IN LISTS drop)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
