# The libraries of the web build, as the same targets the native build finds: static archives in
# LUMO_WEB_SYSROOT, built for wasm from Debian's source packages by scripts/web-deps.sh.
set(LUMO_WEB_SYSROOT "${PROJECT_SOURCE_DIR}/build-web/sysroot" CACHE PATH "wasm libraries")
set(LUMO_WEB_DATA "" CACHE PATH "Packed assets the page preloads (a native build's data, staged)")
if(NOT EXISTS ${LUMO_WEB_SYSROOT}/lib/libSDL2.a)
  message(FATAL_ERROR "No wasm libraries in ${LUMO_WEB_SYSROOT}: run scripts/web-deps.sh first")
endif()

# JS-based exceptions: the only model the prebuilt system libraries here have.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(lumo_web_library target)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs ${LUMO_WEB_SYSROOT}/lib/lib${name}.a)
  endforeach()
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${LUMO_WEB_SYSROOT}/include;${LUMO_WEB_SYSROOT}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

lumo_web_library(SDL2::SDL2 SDL2)
lumo_web_library(SDL2_image::SDL2_image SDL2_image png16 jpeg z)
lumo_web_library(SDL2_mixer::SDL2_mixer SDL2_mixer vorbisfile vorbis ogg)
lumo_web_library(SDL2_ttf::SDL2_ttf SDL2_ttf freetype z)
lumo_web_library(box2d::box2d box2d)
lumo_web_library(pugixml::pugixml pugixml)
lumo_web_library(PkgConfig::ZSTD zstd)
lumo_web_library(ZLIB::ZLIB z)
lumo_web_library(PkgConfig::STB)
lumo_web_library(nlohmann_json::nlohmann_json)
# WebGL comes with the toolchain's own GL library.
add_library(OpenGL::EGL INTERFACE IMPORTED GLOBAL)
set_property(TARGET PkgConfig::STB APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES
  ${LUMO_WEB_SYSROOT}/include/stb)
