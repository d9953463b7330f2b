# The libraries of the browser build, as the desktop build's targets name them. scripts/web.sh
# builds the compiled ones from Debian's sources into CREW_ESCAPE_WEB_PREFIX and links Debian's
# header-only ones into its include folder (the host's /usr/include itself would shadow
# emscripten's C library).
set(CREW_ESCAPE_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the web libraries")
if(NOT IS_DIRECTORY "${CREW_ESCAPE_WEB_PREFIX}/include")
  message(FATAL_ERROR "The browser build needs -DCREW_ESCAPE_WEB_PREFIX=...: run scripts/web.sh")
endif()
set(web_include "${CREW_ESCAPE_WEB_PREFIX}/include")
set(web_lib "${CREW_ESCAPE_WEB_PREFIX}/lib")

# crew_escape_web_library(Target::Name [INCLUDES dir...] [LIBRARIES lib...] [DEFINITIONS def...])
function(crew_escape_web_library target)
  cmake_parse_arguments(LIB "" "" "INCLUDES;LIBRARIES;DEFINITIONS;OPTIONS" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  if(NOT LIB_INCLUDES)
    set(LIB_INCLUDES "${web_include}")
  endif()
  # Imported include folders are system ones: the libraries' own warnings stay out of -Werror
  target_include_directories(${target} INTERFACE ${LIB_INCLUDES})
  foreach(library IN LISTS LIB_LIBRARIES)
    if(NOT EXISTS "${web_lib}/lib${library}.a")
      message(FATAL_ERROR "${web_lib}/lib${library}.a is missing: run scripts/web.sh deps")
    endif()
    target_link_libraries(${target} INTERFACE "${web_lib}/lib${library}.a")
  endforeach()
  target_compile_definitions(${target} INTERFACE ${LIB_DEFINITIONS})
  target_link_options(${target} INTERFACE ${LIB_OPTIONS})
endfunction()

crew_escape_web_library(nlohmann_json::nlohmann_json)
crew_escape_web_library(fmt::fmt DEFINITIONS FMT_HEADER_ONLY)
crew_escape_web_library(glm::glm)
crew_escape_web_library(CLI11::CLI11)
crew_escape_web_library(Boost::headers)
crew_escape_web_library(SQLite::SQLite3 LIBRARIES sqlite3)
# SDL's browser audio calls two of emscripten's JavaScript helpers that its own port would pull
# in; they are named in a file, as a '$' on the command line does not survive CMake's quoting
crew_escape_web_library(SDL2::SDL2 INCLUDES "${web_include}/SDL2" LIBRARIES SDL2
  OPTIONS "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl_audio_functions.json")
crew_escape_web_library(Bullet::Bullet INCLUDES "${web_include}/bullet"
  LIBRARIES BulletDynamics BulletCollision LinearMath)
# Without it (Debian's mirror may not serve its source) engine/nav builds no meshes
if(EXISTS "${web_lib}/libDetour.a")
  crew_escape_web_library(Recast::Recast INCLUDES "${web_include}/recastnavigation"
    LIBRARIES Recast Detour)
endif()
# WebGL2 is OpenGL ES 3.0, whose functions emscripten links directly: the GL backend's
# <epoxy/gl.h> becomes <GLES3/gl3.h> (web/include/epoxy/gl.h)
crew_escape_web_library(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/web/include"
  OPTIONS -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)
# Under the name engine/audio links on the desktop (pkg-config's); WAV is the only format in it
if(EXISTS "${web_lib}/libSDL2_mixer.a")
  crew_escape_web_library(PkgConfig::SDL2_MIXER INCLUDES "${web_include}/SDL2"
    LIBRARIES SDL2_mixer)
endif()

# C++ exceptions carry the content's errors to where they are reported. WebAssembly's own
# (Debian's emscripten ships the C++ library built for them, libc++-except): emscripten's
# JavaScript-based ones cost a call into JavaScript around every call that may throw, a
# quarter of the crowd's frame (docs/web.md)
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# What emscripten 3.1.6's libc++ 13 lacks of C++20 and the game uses: <coroutine>,
# <memory_resource>, a few std::ranges algorithms, from_chars of floats (web/include/compat)
include_directories(SYSTEM "${CMAKE_SOURCE_DIR}/web/include/compat")
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/web/include/compat/cxx20_compat.h")
