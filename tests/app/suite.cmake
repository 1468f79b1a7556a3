# The desktop app's suite links the app's code, and its screenshot checks start the built game.
target_link_libraries(${target} PRIVATE orbit_desktop orbit_client)
# The pictures of online screens are drawn from the answers of the client tests' loopback server.
target_sources(${target} PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/services/LoopbackHttpServer.cpp")
add_dependencies(${target} orbitsling orbitsling-sim orbitsling-bake)
target_compile_definitions(${target} PRIVATE ORBIT_DESKTOP_PATH="$<TARGET_FILE:orbitsling>"
                                             ORBIT_BAKE_PATH="$<TARGET_FILE:orbitsling-bake>"
                                             ORBIT_APP_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/app/data")

# Real X input: the suite's own run under a private X server, one at a time with the screenshot checks.
# The D-Bus library SDL's X video loads keeps a buffer to the end, so leak checks are off for this run.
add_test(NAME RealXInput.UnderXvfb
         COMMAND sh -c "ASAN_OPTIONS=\"\${ASAN_OPTIONS:-}:detect_leaks=0\" flock \"\${TMPDIR:-/tmp}/orbitsling-xvfb.lock\" xvfb-run -a -s '-screen 0 640x480x24' \"$0\" --gtest_filter='RealXInput.*'"
                 $<TARGET_FILE:${target}>)
