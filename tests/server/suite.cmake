# The server's suite links the server library and starts the built server for its process-level checks.
target_link_libraries(${target} PRIVATE orbit_server PkgConfig::HTTPLIB PkgConfig::PQ)
add_dependencies(${target} orbitsling-server)
target_compile_definitions(${target} PRIVATE ORBIT_SERVER_PATH="$<TARGET_FILE:orbitsling-server>")
