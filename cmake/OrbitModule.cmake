# Each source folder becomes one object library. Components register their
# scene-file reflection through static registrars, so their object files must
# reach every executable whole; object libraries guarantee that where a static
# archive would let the linker drop an unreferenced registrar.
set_property(GLOBAL PROPERTY ORBIT_MODULES "")

function(orbit_module name dir)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(${name} PUBLIC orbit_options ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ORBIT_MODULES ${name})
endfunction()

# Links every module's objects (and their usage requirements) into a target.
function(orbit_link_modules target)
  get_property(modules GLOBAL PROPERTY ORBIT_MODULES)
  foreach(module IN LISTS modules)
    target_link_libraries(${target} PRIVATE ${module})
  endforeach()
endfunction()
