# Dependencies of the browser build (emscripten). Header-only libraries come
# from the machine's Debian packages, seen through a folder of links so that
# no other system header leaks into the build; Bullet's collision library is
# built from Debian's source package by web/build_bullet.sh. SDL2, SQLite and
# libcurl have no part in the browser build.

set(DEFLECT_WEB_DEPS_DIR ${PROJECT_SOURCE_DIR}/build/web-deps CACHE PATH "Where the browser build keeps what it builds of its dependencies")

set(_web_headers ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${_web_headers})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; ./dev web installs the packages the browser build needs.")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${_web_headers}/${dir} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${_web_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${_web_headers})
add_library(PkgConfig::STB INTERFACE IMPORTED)
target_include_directories(PkgConfig::STB SYSTEM INTERFACE ${_web_headers}/stb)

set(_bullet ${DEFLECT_WEB_DEPS_DIR}/bullet)
execute_process(COMMAND ${PROJECT_SOURCE_DIR}/web/build_bullet.sh ${_bullet} RESULT_VARIABLE _bullet_result)
if(NOT _bullet_result EQUAL 0)
  message(FATAL_ERROR "Bullet for the browser could not be built (web/build_bullet.sh ${_bullet}); see the lines above.")
endif()
add_library(deflect::bullet INTERFACE IMPORTED)
target_include_directories(deflect::bullet SYSTEM INTERFACE ${_bullet}/include)
target_link_libraries(deflect::bullet INTERFACE ${_bullet}/lib/libBulletCollision.a ${_bullet}/lib/libLinearMath.a)

# Exceptions are on everywhere (WebAssembly's own exception handling).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
