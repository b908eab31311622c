# Unity builds: each library and test executable compiles its .cpp files a
# batch at a time (CMAKE_UNITY_BUILD, set in CMakePresets.json), so the heavy
# headers (the standard library, nlohmann-json, GoogleTest, cpp-httplib) are
# parsed once per batch instead of once per file. It is the largest part of
# the build's time that can go without building any less.
#
# Files of one batch share a translation unit, so two files of the same target
# must not define the same name at namespace scope, even in an anonymous
# namespace or as `static`/`constexpr` (a "redefinition of" or "is ambiguous"
# error in Unity/unity_N_cxx.cxx says which). Give the helper another name, or
# list the file below: a listed file is compiled on its own.
#
# deflect_unity_exclusions() runs once every target exists (end of the top
# CMakeLists.txt).

set(DEFLECT_UNITY_OWN_FILES
  app/solve/level_rules.cpp
  engine/data/kept_verdicts.cpp
  engine/data/parsed_files.cpp
  engine/input/scripted_input.cpp
  engine/physics/physics_world.cpp
  engine/spline/spline_segment.cpp
  game/ui/vert_minus_camera_fov.cpp
  tests/e2e/game_exit_test.cpp
  tests/e2e/one_game_per_folder_test.cpp
  tests/e2e/safe_start_test.cpp
  tests/e2e/unfinished_board_test.cpp
  tests/engine/audio/wav_file_test.cpp
  tests/engine/spline/spline_curve_test.cpp
  tests/engine/tasks/when_all_test.cpp
  tests/engine/tween/tween_test.cpp
  tests/game/ball/power_slider_test.cpp
  tests/game/board/board_search_test.cpp
  tests/game/board/level_source_test.cpp
)

function(deflect_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    deflect_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(deflect_unity_exclusions)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(own "")
  foreach(file IN LISTS DEFLECT_UNITY_OWN_FILES)
    list(APPEND own ${PROJECT_SOURCE_DIR}/${file})
  endforeach()
  deflect_collect_targets(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      continue()
    endif()
    get_target_property(dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${dir})
      if(path IN_LIST own)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endforeach()
endfunction()
