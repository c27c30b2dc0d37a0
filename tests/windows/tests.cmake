# The Windows side. Its pure tables (key records, console cells) are tested natively as well;
# the rest is cross-built with mingw-w64 into BUILD/windows as part of the native build, and
# run under wine: the layer tests (tests/windows/layers.sh) and both programs' interactive
# runs in wine's console, read through libvterm as the terminal tests read the Linux runs.
# Where mingw-w64, wine or GoogleTest's sources are missing (scripts/deps --windows installs
# them), or in the sanitizers' build (whose runtime the cross-build does not have), the
# tests say so and are skipped.
add_library(platform_windowstables STATIC ${CMAKE_SOURCE_DIR}/platform/windows/keytable.cpp
            ${CMAKE_SOURCE_DIR}/platform/windows/cells.cpp)
target_link_libraries(platform_windowstables PUBLIC platform)
add_executable(consoletables_test ${CMAKE_CURRENT_LIST_DIR}/consoletables_test.cpp)
target_link_libraries(consoletables_test PRIVATE platform_windowstables GTest::gtest_main)
gtest_discover_tests(consoletables_test DISCOVERY_TIMEOUT 60)

set(PARNO_WINDOWS_BUILD ${CMAKE_BINARY_DIR}/windows)
find_program(PARNO_MINGW_CXX x86_64-w64-mingw32-g++-posix)
find_program(PARNO_WINE_PROGRAM wine)
set(PARNO_WINDOWS_WHY "")
if(NOT PARNO_MINGW_CXX)
  set(PARNO_WINDOWS_WHY "mingw-w64 is not installed (scripts/deps --windows)")
elseif(NOT PARNO_WINE_PROGRAM)
  set(PARNO_WINDOWS_WHY "wine is not installed (scripts/deps --windows)")
elseif(NOT EXISTS /usr/src/googletest/CMakeLists.txt)
  set(PARNO_WINDOWS_WHY "GoogleTest's sources are not installed (scripts/deps --windows)")
elseif(PARNO_SANITIZE)
  set(PARNO_WINDOWS_WHY "the sanitizers' build does not cross-build for Windows")
endif()

if(PARNO_WINDOWS_WHY STREQUAL "")
  # Configured once; its own build then notices what changed, as any build does.
  add_custom_command(OUTPUT ${PARNO_WINDOWS_BUILD}/CMakeCache.txt
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_SOURCE_DIR} -B ${PARNO_WINDOWS_BUILD} -G ${CMAKE_GENERATOR}
            -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64.cmake
            -DCMAKE_BUILD_TYPE=Release -DPARNO_WERROR=${PARNO_WERROR}
    COMMENT "Configuring the Windows build in ${PARNO_WINDOWS_BUILD}" VERBATIM)
  add_custom_target(windowsbuild ALL
    COMMAND ${CMAKE_COMMAND} --build ${PARNO_WINDOWS_BUILD} --target all zip
    DEPENDS ${PARNO_WINDOWS_BUILD}/CMakeCache.txt
    COMMENT "Cross-building both programs and their tests for Windows" VERBATIM)
  add_test(NAME windows.layers COMMAND ${CMAKE_CURRENT_LIST_DIR}/layers.sh ${PARNO_WINDOWS_BUILD}
           $<TARGET_FILE:parno> $<TARGET_FILE:stripno>)
else()
  message(STATUS "The Windows tests are skipped: ${PARNO_WINDOWS_WHY}")
  add_test(NAME windows.layers COMMAND sh -c "echo \"skipped: $0\"; exit 77" "${PARNO_WINDOWS_WHY}")
endif()
set_tests_properties(windows.layers PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# Both programs from the shell under wine, and in wine's console, next to the Linux programs
# on the same documents. Kept out of BUILD/tests, where the memory check runs every test
# program: it checks wine, not this.
set(PARNO_WINE_TESTS wineshell)
if(TARGET vtermharness)
  list(APPEND PARNO_WINE_TESTS wineruns)
endif()
foreach(name ${PARNO_WINE_TESTS})
  add_executable(${name}_test ${CMAKE_CURRENT_LIST_DIR}/${name}_test.cpp)
  target_link_libraries(${name}_test PRIVATE testsupport GTest::gtest_main)
  set_target_properties(${name}_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/windows)
  target_compile_definitions(${name}_test PRIVATE
      PARNO="$<TARGET_FILE:parno>" STRIPNO="$<TARGET_FILE:stripno>"
      PARNO_EXE="${PARNO_WINDOWS_BUILD}/parno.exe" STRIPNO_EXE="${PARNO_WINDOWS_BUILD}/stripno.exe"
      WINE="${PARNO_WINE_PROGRAM}" WINDOWS_WHY="${PARNO_WINDOWS_WHY}"
      SAMPLES="${CMAKE_SOURCE_DIR}/samples")
  add_dependencies(${name}_test parno stripno)
  gtest_discover_tests(${name}_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endforeach()
if(TARGET wineruns_test)
  target_link_libraries(wineruns_test PRIVATE vtermharness)
endif()

# The installer under wine: a silent install and uninstall in a prefix of its own, beside the
# Linux parno's --version (tests/windows/installer.sh; it says when makensis is missing).
if(PARNO_WINDOWS_WHY STREQUAL "")
  add_test(NAME windows.installer COMMAND ${CMAKE_CURRENT_LIST_DIR}/installer.sh
           ${PARNO_WINDOWS_BUILD} $<TARGET_FILE:parno>)
else()
  add_test(NAME windows.installer COMMAND sh -c "echo \"skipped: $0\"; exit 77" "${PARNO_WINDOWS_WHY}")
endif()
set_tests_properties(windows.installer PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)
