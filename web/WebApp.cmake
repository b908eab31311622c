# The browser build's executable: deflect.js, deflect.wasm and the packed
# assets (deflect.data). The same files run on the page and, with --headless,
# in node. Included from app/CMakeLists.txt on emscripten.
add_executable(deflect ${PROJECT_SOURCE_DIR}/app/web_main.cpp ${PROJECT_SOURCE_DIR}/app/page_probe.cpp
               ${PROJECT_SOURCE_DIR}/app/late_sounds.cpp)
target_compile_options(deflect PRIVATE ${DEFLECT_WARNINGS})
target_link_libraries(deflect PRIVATE deflect_app)
set_target_properties(deflect PROPERTIES SUFFIX ".js")
target_link_options(deflect PRIVATE
  -sENVIRONMENT=web,node
  -sALLOW_MEMORY_GROWTH=1
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sEXIT_RUNTIME=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_deflect_page_state,_deflect_late_sound_arrived
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--extern-pre-js ${CMAKE_CURRENT_LIST_DIR}/node_files.js"
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/packed-assets@/assets")
# The packed assets are the browser's copy of assets/ (web/pack_assets.mjs:
# sounds at half the rate as Ogg Vorbis, no level sources), part of the link:
# made again and relinked when an asset changes. The music is left out of
# them (stand-ins in its place) and written to app/late, which the page
# fetches once the game runs (make_site.mjs names those files by hash).
file(GLOB_RECURSE DEFLECT_ASSET_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/assets/*)
find_program(DEFLECT_NODE_FOR_ASSETS node REQUIRED)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packed-assets.stamp
  COMMAND ${DEFLECT_NODE_FOR_ASSETS} ${CMAKE_CURRENT_LIST_DIR}/pack_assets.mjs ${PROJECT_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/packed-assets
          ${CMAKE_CURRENT_BINARY_DIR}/late
  COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/packed-assets.stamp
  DEPENDS ${DEFLECT_ASSET_FILES} ${CMAKE_CURRENT_LIST_DIR}/pack_assets.mjs
  COMMENT "The browser's copy of the assets")
add_custom_target(deflect_packed_assets DEPENDS ${CMAKE_BINARY_DIR}/packed-assets.stamp)
add_dependencies(deflect deflect_packed_assets)
set_property(TARGET deflect APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/packed-assets.stamp ${CMAKE_CURRENT_LIST_DIR}/node_files.js)

# The page-load benchmark's yardstick (bench/web/page_load.mjs): a bare WebGL2
# program with the same toolchain and optimisation, beside its page.
add_executable(bare_webgl2 ${PROJECT_SOURCE_DIR}/bench/web/bare_webgl2.c)
set_target_properties(bare_webgl2 PROPERTIES SUFFIX ".js")
target_link_options(bare_webgl2 PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
add_custom_command(TARGET bare_webgl2 POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/bench/web/bare.html $<TARGET_FILE_DIR:bare_webgl2>/bare.html)

# Code that runs once or rarely in a frame (reading the assets and levels,
# the content check, the start-up set-up, storage, analytics, audio loading,
# the game's panels and flow) is built for size; the frame's hot paths
# (physics, drawing, the interface's layout and batches, the engine's frame,
# tweens, splines, the ball, input) keep the build type's -O3. Measured: the
# module 22 KiB smaller with brotli, start-up and the first level the same CPU
# under node. These targets share a precompiled set of their own, made at
# -Oz (clang refuses a set made at another optimisation level).
set(DEFLECT_WEB_SIZE_TARGETS
    engine_data engine_storage engine_analytics engine_audio engine_haptics engine_tasks engine_platform
    engine_headless engine_web statemachine game_levels game_board game_building game_flow game_ui game_util
    deflect_app)
if(DEFLECT_PCH)
  set(_oz_anchor ${PROJECT_BINARY_DIR}/deflect_pch_lib_oz.cpp)
  if(NOT EXISTS ${_oz_anchor})
    file(WRITE ${_oz_anchor} "")
  endif()
  add_library(deflect_pch_lib_oz OBJECT ${_oz_anchor})
  target_compile_options(deflect_pch_lib_oz PRIVATE ${DEFLECT_WARNINGS} -Oz)
  target_link_libraries(deflect_pch_lib_oz PRIVATE glm::glm)
  # The same headers, and the same check of their inputs, as the -O3 set.
  add_dependencies(deflect_pch_lib_oz deflect_pch_lib_inputs)
  target_precompile_headers(deflect_pch_lib_oz PRIVATE ${PROJECT_BINARY_DIR}/deflect_pch_lib_inputs.h ${DEFLECT_PCH_HEADERS})
endif()
foreach(t IN LISTS DEFLECT_WEB_SIZE_TARGETS)
  get_target_property(type ${t} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    continue()
  endif()
  target_compile_options(${t} PRIVATE -Oz)
  if(DEFLECT_PCH)
    set_target_properties(${t} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM deflect_pch_lib_oz)
  endif()
endforeach()
