# End-to-end tests on a real terminal: programs run in a pseudo-terminal whose screen
# libvterm keeps, read cell by cell.
# Looked for afresh at every configure while missing, so installing it later is enough.
find_path(VTERM_INCLUDE_DIR vterm.h)
find_library(VTERM_LIBRARY vterm)
if(NOT VTERM_INCLUDE_DIR OR NOT VTERM_LIBRARY)
  message(WARNING "libvterm not found: the terminal tests are not built (scripts/deps installs it)")
  return()
endif()
if(NOT TARGET vterm::vterm)
  add_library(vterm::vterm UNKNOWN IMPORTED GLOBAL)
  set_target_properties(vterm::vterm PROPERTIES IMPORTED_LOCATION ${VTERM_LIBRARY}
                        INTERFACE_INCLUDE_DIRECTORIES ${VTERM_INCLUDE_DIR})
endif()

# The harness, for every end-to-end test of a program.
add_library(vtermharness STATIC ${CMAKE_CURRENT_LIST_DIR}/vtermsession.cpp)
target_link_libraries(vtermharness PUBLIC vterm::vterm util platform)

# A small program on the real terminal platform.
add_executable(termdemo ${CMAKE_CURRENT_LIST_DIR}/termdemo.cpp)
target_link_libraries(termdemo PRIVATE console platform_terminal)

add_executable(vterm_test ${CMAKE_CURRENT_LIST_DIR}/vterm_test.cpp)
target_link_libraries(vterm_test PRIVATE vtermharness GTest::gtest_main)
target_compile_definitions(vterm_test PRIVATE TERMDEMO="$<TARGET_FILE:termdemo>")
add_dependencies(vterm_test termdemo)
gtest_discover_tests(vterm_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# Both programs as built, end to end.
add_executable(terminalruns_test ${CMAKE_CURRENT_LIST_DIR}/terminalruns_test.cpp)
target_link_libraries(terminalruns_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(terminalruns_test PRIVATE
    PARNO="$<TARGET_FILE:parno>" STRIPNO="$<TARGET_FILE:stripno>"
    FAILWRITE="$<TARGET_FILE:failwrite>" SAMPLES="${CMAKE_SOURCE_DIR}/samples")
add_dependencies(terminalruns_test parno stripno failwrite)
gtest_discover_tests(terminalruns_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# Both programs asked to stop from outside and losing their terminal.
add_executable(nohangup ${CMAKE_CURRENT_LIST_DIR}/nohangup.cpp)
add_executable(hardening_test ${CMAKE_CURRENT_LIST_DIR}/hardening_test.cpp)
target_link_libraries(hardening_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(hardening_test PRIVATE PARNO="$<TARGET_FILE:parno>"
                           STRIPNO="$<TARGET_FILE:stripno>" NOHANGUP="$<TARGET_FILE:nohangup>"
                           HOLDCALL="$<TARGET_FILE:holdcall>")
add_dependencies(hardening_test parno stripno nohangup holdcall)
gtest_discover_tests(hardening_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# Both programs with drives given folders of their own.
add_executable(driveruns_test ${CMAKE_CURRENT_LIST_DIR}/driveruns_test.cpp)
target_link_libraries(driveruns_test PRIVATE vtermharness GTest::gtest_main)
target_compile_definitions(driveruns_test PRIVATE PARNO="$<TARGET_FILE:parno>"
                           STRIPNO="$<TARGET_FILE:stripno>")
add_dependencies(driveruns_test parno stripno)
gtest_discover_tests(driveruns_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# Both programs against fatal signals, limits, links, locks, mounts and locales.
add_executable(faults_test ${CMAKE_CURRENT_LIST_DIR}/faults_test.cpp)
target_link_libraries(faults_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(faults_test PRIVATE PARNO="$<TARGET_FILE:parno>")
add_dependencies(faults_test parno)
gtest_discover_tests(faults_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# parno on terminals too small and larger than its screen, and the cursor given back.
add_executable(terminalsize_test ${CMAKE_CURRENT_LIST_DIR}/terminalsize_test.cpp)
target_link_libraries(terminalsize_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(terminalsize_test PRIVATE PARNO="$<TARGET_FILE:parno>")
add_dependencies(terminalsize_test parno)
gtest_discover_tests(terminalsize_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)

# parno against disks that change under it and copies that keep their modes.
add_executable(livedisks_test ${CMAKE_CURRENT_LIST_DIR}/livedisks_test.cpp)
target_link_libraries(livedisks_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(livedisks_test PRIVATE PARNO="$<TARGET_FILE:parno>")
add_dependencies(livedisks_test parno)
gtest_discover_tests(livedisks_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# parno beside other runs: copies from the shell, files put in its copy's place, signals
# ignored when it starts.
add_executable(copyowners_test ${CMAKE_CURRENT_LIST_DIR}/copyowners_test.cpp)
target_link_libraries(copyowners_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(copyowners_test PRIVATE PARNO="$<TARGET_FILE:parno>"
                           HOLDCALL="$<TARGET_FILE:holdcall>")
add_dependencies(copyowners_test parno holdcall)
gtest_discover_tests(copyowners_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# parno stopped in the middle of a copy, and documents cut short while they are read.
add_executable(stoppedcopy_test ${CMAKE_CURRENT_LIST_DIR}/stoppedcopy_test.cpp)
target_link_libraries(stoppedcopy_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(stoppedcopy_test PRIVATE PARNO="$<TARGET_FILE:parno>"
                           HOLDCALL="$<TARGET_FILE:holdcall>")
add_dependencies(stoppedcopy_test parno holdcall)
gtest_discover_tests(stoppedcopy_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# Both programs on a terminal of 24 rows, and with names far longer than 12 characters.
add_executable(screenfit_test ${CMAKE_CURRENT_LIST_DIR}/screenfit_test.cpp)
target_link_libraries(screenfit_test PRIVATE vtermharness testsupport GTest::gtest_main)
target_compile_definitions(screenfit_test PRIVATE PARNO="$<TARGET_FILE:parno>"
                           STRIPNO="$<TARGET_FILE:stripno>")
add_dependencies(screenfit_test parno stripno)
gtest_discover_tests(screenfit_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120)
