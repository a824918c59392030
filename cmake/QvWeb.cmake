# The browser build (emcmake cmake ... -DQV_WEB_DEPS=PREFIX): the libraries come from the prefix
# that scripts/web-deps.sh fills from Debian's source packages, under the names the native
# build finds them by, so that the layers below link them the same way.
if(NOT QV_WEB_DEPS OR NOT EXISTS "${QV_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "QV_WEB_DEPS must name the prefix scripts/web-deps.sh prints")
endif()
set(QV_WEB_INCLUDE "${QV_WEB_DEPS}/include")
set(QV_WEB_LIB "${QV_WEB_DEPS}/lib")
include_directories(SYSTEM "${QV_WEB_INCLUDE}")
# Its clang takes C++20 coroutines from libc++'s experimental header and says so at every use.
add_compile_options(-Wno-deprecated-experimental-coroutine)

add_library(Threads::Threads INTERFACE IMPORTED)
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_link_libraries(SQLite::SQLite3 INTERFACE "${QV_WEB_LIB}/libsqlite3.a")
add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_link_libraries(ZLIB::ZLIB INTERFACE "${QV_WEB_LIB}/libz.a")
add_library(OpenGL::GL INTERFACE IMPORTED)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 SYSTEM INTERFACE "${QV_WEB_INCLUDE}/SDL2" "${QV_WEB_INCLUDE}/harfbuzz"
                           "${QV_WEB_INCLUDE}/freetype2")
target_link_libraries(PkgConfig::SDL2 INTERFACE "${QV_WEB_LIB}/libSDL2_ttf.a" "${QV_WEB_LIB}/libharfbuzz.a"
                      "${QV_WEB_LIB}/libfreetype.a" "${QV_WEB_LIB}/libSDL2.a")
set(SDL2_FOUND ON)
set(OpenGL_FOUND ON)
set(ZLIB_FOUND ON)
set(QV_STB_INCLUDE_DIR "${QV_WEB_INCLUDE}/stb")
