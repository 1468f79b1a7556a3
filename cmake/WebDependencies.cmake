# The libraries of the browser build, as the targets the desktop build gets from the system: Bullet,
# SDL2, SDL2_ttf and FreeType built as WebAssembly from Debian's source packages (scripts/web-deps.sh,
# whose install folder ORBIT_WEB_DEPS names), and the header-only libraries from Debian's own headers.
set(ORBIT_WEB_DEPS "" CACHE PATH "The install folder of the browser build's libraries (scripts/web-deps.sh)")
if(NOT EXISTS "${ORBIT_WEB_DEPS}/built")
  message(FATAL_ERROR "ORBIT_WEB_DEPS (\"${ORBIT_WEB_DEPS}\") holds no built libraries: run scripts/web-deps.sh")
endif()

# Header-only libraries reach the build through a folder of links to their own folders: /usr/include on the
# include path would put the host's C library headers before emscripten's.
set(header_links "${CMAKE_BINARY_DIR}/header-links")
file(MAKE_DIRECTORY "${header_links}")
foreach(folder nlohmann fmt fast_float)
  if(NOT EXISTS "/usr/include/${folder}")
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/web.sh, which installs it")
  endif()
  file(CREATE_LINK "/usr/include/${folder}" "${header_links}/${folder}" SYMBOLIC)
endforeach()

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE "${header_links}")

# The compatibility layer's exact float text and parsing (see platform/FloatChars.h).
add_library(orbit_float_chars INTERFACE IMPORTED)
target_include_directories(orbit_float_chars INTERFACE "${header_links}")
target_compile_definitions(orbit_float_chars INTERFACE FMT_HEADER_ONLY)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
target_include_directories(PkgConfig::BULLET INTERFACE "${ORBIT_WEB_DEPS}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${ORBIT_WEB_DEPS}/lib/libBulletDynamics.a"
                                                  "${ORBIT_WEB_DEPS}/lib/libBulletCollision.a"
                                                  "${ORBIT_WEB_DEPS}/lib/libLinearMath.a")

add_library(SDL2::SDL2 INTERFACE IMPORTED)
target_include_directories(SDL2::SDL2 INTERFACE "${ORBIT_WEB_DEPS}/include/SDL2")
target_link_libraries(SDL2::SDL2 INTERFACE "${ORBIT_WEB_DEPS}/lib/libSDL2.a")
# SDL's audio and main-loop glue calls these without asking for them. The names start with "$", which no
# shell or build file passes on untouched, so the list goes through a file.
file(WRITE "${CMAKE_BINARY_DIR}/sdl-library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
target_link_options(SDL2::SDL2 INTERFACE "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/sdl-library-functions.json")

add_library(SDL2_ttf::SDL2_ttf INTERFACE IMPORTED)
target_link_libraries(SDL2_ttf::SDL2_ttf INTERFACE "${ORBIT_WEB_DEPS}/lib/libSDL2_ttf.a"
                                                   "${ORBIT_WEB_DEPS}/lib/libfreetype.a" SDL2::SDL2)
