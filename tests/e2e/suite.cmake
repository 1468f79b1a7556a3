# The end-to-end suite starts the built game server and plays the built headless runner against it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/server/ServerProcess.cpp")
target_link_libraries(${target} PRIVATE PkgConfig::HTTPLIB)
add_dependencies(${target} orbitsling-server)
target_compile_definitions(${target} PRIVATE ORBIT_SERVER_PATH="$<TARGET_FILE:orbitsling-server>")
