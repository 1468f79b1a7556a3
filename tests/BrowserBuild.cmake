# The tests that run on the browser build too (under node): the text of numbers must come out the same
# on both builds, character for character.
add_executable(test_number_text "${CMAKE_CURRENT_LIST_DIR}/platform/NumberTextTest.cpp"
                                "${CMAKE_CURRENT_LIST_DIR}/platform/NumberTextTableTest.cpp")
target_link_libraries(test_number_text PRIVATE orbit_platform_core "${ORBIT_WEB_DEPS}/lib/libgtest_main.a"
                                               "${ORBIT_WEB_DEPS}/lib/libgtest.a")
target_include_directories(test_number_text PRIVATE "${ORBIT_WEB_DEPS}/include")
# Node's own fetch cannot read the module from a file path: it is compiled synchronously from the file.
target_link_options(test_number_text PRIVATE -sENVIRONMENT=node -sEXIT_RUNTIME=1 -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1)
add_test(NAME NumberText.OnTheBrowserBuild COMMAND test_number_text)
