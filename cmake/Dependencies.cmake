# Every dependency comes from Debian packages; ./dev installs the missing ones.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Bullet REQUIRED)   # CMake's own FindBullet module
find_package(SDL2 REQUIRED)
find_package(CURL REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
if(DEFLECT_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(DEFLECT_BENCH)
  find_package(benchmark REQUIRED)
endif()

# Bullet's collision part only: a collision world, ray tests and sweeps.
if(NOT TARGET deflect::bullet)
  add_library(deflect::bullet INTERFACE IMPORTED)
  target_include_directories(deflect::bullet INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(deflect::bullet INTERFACE ${BULLET_COLLISION_LIBRARY} ${BULLET_MATH_LIBRARY})
endif()
