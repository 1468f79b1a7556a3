# The server's suite links the server library and starts the built server for its process-level checks;
# some checks hold a database's locks themselves, as a hung writer would.
find_package(SQLite3 REQUIRED)
target_link_libraries(${target} PRIVATE orbit_server PkgConfig::HTTPLIB PkgConfig::PQ SQLite::SQLite3)
add_dependencies(${target} orbitsling-server orbitsling-seed)
target_compile_definitions(${target} PRIVATE ORBIT_SERVER_PATH="$<TARGET_FILE:orbitsling-server>"
                                             ORBIT_SEED_PATH="$<TARGET_FILE:orbitsling-seed>")
