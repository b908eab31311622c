#!/usr/bin/env bash
# A header of the precompiled set that a package upgrade gives an older time
# stamp makes the set again at the next build, instead of every file failing
# with "has been modified since the precompiled header was built".
#   tests/cmake/pch_stale_header_test.sh SOURCE_DIR WORK_DIR CXX_COMPILER
set -euo pipefail
src=$1 work=$2 cxx=$3
rm -rf "$work" && mkdir -p "$work/system"
cd "$work"
cat >CMakeLists.txt <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(PchStale CXX)
set(CMAKE_CXX_STANDARD 20)
add_library(glm::glm INTERFACE IMPORTED)
set_target_properties(glm::glm PROPERTIES INTERFACE_INCLUDE_DIRECTORIES \${CMAKE_SOURCE_DIR}/system)
include($src/cmake/Deflect.cmake)
set(DEFLECT_PCH_HEADERS <packaged.h> <vector>)
add_library(user STATIC user.cpp)
deflect_pch(user lib)
CMAKE
ln -s "$src/cmake" cmake
echo 'inline int Packaged() { return 1; }' >system/packaged.h
echo 'int User() { return Packaged(); }' >user.cpp
cmake -G Ninja -S . -B build -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
ninja -C build >/dev/null
# The upgrade: other text, a time stamp older than the precompiled set.
echo 'inline int Packaged() { return 22; }' >system/packaged.h
touch -d '2020-01-01 00:00:00' system/packaged.h
touch user.cpp
if ! ninja -C build >build.log 2>&1; then
  cat build.log >&2
  echo "FAILED: the build did not make the precompiled headers again" >&2
  exit 1
fi
grep -q 'cmake_pch.hxx.pch' build.log || { cat build.log >&2; echo "FAILED: the precompiled set was not made again" >&2; exit 1; }
# An unchanged tree builds nothing but the check.
ninja -C build >again.log 2>&1
if grep -q 'Building' again.log; then cat again.log >&2; echo "FAILED: an unchanged tree was built again" >&2; exit 1; fi
echo "the precompiled set follows its headers' time stamps"
