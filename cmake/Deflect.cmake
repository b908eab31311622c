# Helpers shared by every module and test folder.

set(DEFLECT_WARNINGS -Wall -Wextra)
# GCC 12 reports false -Warray-bounds / -Wrestrict inside libstdc++'s string and
# tree code when optimising (GCC bugs 105329, 105651); they are not ours.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND DEFLECT_WARNINGS -Wno-array-bounds -Wno-restrict)
endif()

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
  target_compile_options(${name} PRIVATE ${DEFLECT_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # Tests find their fixture files through DEFLECT_SOURCE_DIR.
  target_compile_definitions(${name} PRIVATE DEFLECT_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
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
