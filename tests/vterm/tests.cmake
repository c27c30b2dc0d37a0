# End-to-end tests on a real terminal: programs run in a pseudo-terminal whose screen
# libvterm keeps, read cell by cell.
find_package(PkgConfig REQUIRED)
pkg_check_modules(VTERM REQUIRED IMPORTED_TARGET vterm)

# The harness, for every end-to-end test of a program.
add_library(vtermharness STATIC ${CMAKE_CURRENT_LIST_DIR}/vtermsession.cpp)
target_link_libraries(vtermharness PUBLIC PkgConfig::VTERM util)

# A small program on the real terminal platform.
add_executable(termdemo ${CMAKE_CURRENT_LIST_DIR}/termdemo.cpp)
target_link_libraries(termdemo PRIVATE common platform_terminal)

add_executable(vterm_test ${CMAKE_CURRENT_LIST_DIR}/vterm_test.cpp)
target_link_libraries(vterm_test PRIVATE vtermharness GTest::gtest_main)
target_compile_definitions(vterm_test PRIVATE TERMDEMO="$<TARGET_FILE:termdemo>")
add_dependencies(vterm_test termdemo)
gtest_discover_tests(vterm_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
