# Libraries from Debian 12 packages; scripts/setup installs them.
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
find_package(nlohmann_json 3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(ZLIB REQUIRED)
find_package(Boost 1.81 REQUIRED)
# Correctly rounded decimal to binary for the long numbers of the JSON reader (header-only).
find_package(FastFloat REQUIRED)
find_package(PkgConfig REQUIRED)

if(NOT TARNWICK_ONLY_COMMON)
  find_package(SQLite3 REQUIRED)
  find_package(CLI11 REQUIRED)
  find_package(glm REQUIRED)
  find_package(Bullet REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
  pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  # The window asks X11 for its real size: without a window manager SDL reports the size it
  # asked for, not the one the window has.
  pkg_check_modules(X11 IMPORTED_TARGET x11)
  if(TARNWICK_BENCH)
    find_package(benchmark REQUIRED)
  endif()
endif()
# libbson is used by tests and benchmarks only, to check our BSON against a reference.
pkg_check_modules(BSON IMPORTED_TARGET libbson-1.0)

# stb ships headers only (libstb-dev); its implementation is compiled once in engine/.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)

set(TARNWICK_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
