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

# parno_vterm_test(NAME TIMEOUT program...): the end-to-end test NAME.cpp of this folder,
# each of its cases given TIMEOUT seconds, told where each program it runs is built as a
# definition of the program's name in capitals (PARNO for parno, HOLDCALL for holdcall);
# any further definitions after DEFINES.
function(parno_vterm_test name timeout)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "DEFINES")
  add_executable(${name} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE vtermharness testsupport GTest::gtest_main)
  foreach(program ${arg_UNPARSED_ARGUMENTS})
    string(TOUPPER ${program} definition)
    target_compile_definitions(${name} PRIVATE ${definition}="$<TARGET_FILE:${program}>")
  endforeach()
  target_compile_definitions(${name} PRIVATE ${arg_DEFINES})
  add_dependencies(${name} ${arg_UNPARSED_ARGUMENTS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${timeout})
endfunction()

parno_vterm_test(vterm_test 120 termdemo)

# Both programs as built, end to end.
parno_vterm_test(terminalruns_test 120 parno stripno failwrite DEFINES SAMPLES="${CMAKE_SOURCE_DIR}/samples")

# Both programs asked to stop from outside and losing their terminal.
add_executable(nohangup ${CMAKE_CURRENT_LIST_DIR}/nohangup.cpp)
parno_vterm_test(hardening_test 300 parno stripno nohangup holdcall)

# Both programs with drives given folders of their own.
parno_vterm_test(driveruns_test 120 parno stripno)

# Both programs against fatal signals, limits, links, locks, mounts and locales.
parno_vterm_test(faults_test 300 parno)

# parno on terminals too small and larger than its screen, and the cursor given back.
parno_vterm_test(terminalsize_test 120 parno)

# parno against disks that change under it and copies that keep their modes.
parno_vterm_test(livedisks_test 300 parno)

# parno beside other runs: copies from the shell, files put in its copy's place, signals
# ignored when it starts.
parno_vterm_test(copyowners_test 300 parno holdcall)

# parno stopped in the middle of a copy, and documents cut short while they are read.
parno_vterm_test(stoppedcopy_test 300 parno holdcall)

# Both programs on a terminal of 24 rows, and with names far longer than 12 characters.
parno_vterm_test(screenfit_test 120 parno stripno)
