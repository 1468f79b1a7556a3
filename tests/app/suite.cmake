# The desktop app's suite links the app's code, and its screenshot checks start the built game.
target_link_libraries(${target} PRIVATE orbit_desktop)
add_dependencies(${target} orbitsling)
target_compile_definitions(${target} PRIVATE ORBIT_DESKTOP_PATH="$<TARGET_FILE:orbitsling>"
                                             ORBIT_APP_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/app/data")
