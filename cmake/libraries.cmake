# All from Debian: see scripts/packages.txt.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(CLI11 REQUIRED)
find_package(CURL REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(pugixml REQUIRED)
find_package(SQLite3 REQUIRED)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf)
# Pictures from outside are read by these directly: see engine/ui/picture_codec.h.
pkg_check_modules(Pictures REQUIRED IMPORTED_TARGET libpng16 libjpeg)
pkg_check_modules(Gles REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(Sound REQUIRED IMPORTED_TARGET openal sndfile)
pkg_check_modules(Icu REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(ImGui REQUIRED IMPORTED_TARGET imgui stb)
pkg_check_modules(Secret REQUIRED IMPORTED_TARGET libsecret-1)

find_package(benchmark REQUIRED)
find_package(ZLIB REQUIRED)  # the benches make pictures with it
find_package(GTest REQUIRED)
pkg_check_modules(HttpLib REQUIRED IMPORTED_TARGET cpp-httplib)

# Every file shares one precompiled header, so no library may bring compiler flags of its own.
foreach(library Sdl Pictures Sound Secret HttpLib)
  set_target_properties(PkgConfig::${library} PROPERTIES INTERFACE_COMPILE_OPTIONS "")
endforeach()
