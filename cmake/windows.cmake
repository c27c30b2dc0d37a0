# Both programs as native Windows console programs, cross-built with mingw-w64
# (cmake/mingw-w64.cmake, scripts/windows): the same libraries as on Linux, with the Windows
# side of the platform (the console API, Beep, the system's drive letters) in place of the
# terminal and the POSIX drives. Each program is one static .exe that needs nothing beside
# it. The copies from the shell are the POSIX side's alone so far: the Windows main says so.

# The C and C++ runtimes and the thread library go into each program.
add_link_options(-static -static-libgcc -static-libstdc++)
# The wide-character entry points and no min/max macros, in every use of windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN _WIN32_WINNT=0x0601)

function(parno_windows_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${ARGN})
  add_library(${name} STATIC ${sources})
endfunction()

parno_windows_library(base base/*.cpp)
parno_windows_library(platform platform/*.cpp)
target_link_libraries(platform PUBLIC base)
parno_windows_library(platform_windows platform/windows/*.cpp)
# How a line shows a name is plain C++ that the command line's usage lines take as well.
target_sources(platform_windows PRIVATE platform/posix/shownname.cpp)
target_link_libraries(platform_windows PUBLIC platform)
parno_windows_library(console console/*.cpp)
parno_windows_library(records records/*.cpp)
parno_windows_library(copy copy/*.cpp)
parno_windows_library(screens screens/*.cpp)
parno_windows_library(run run/*.cpp)
target_link_libraries(console PUBLIC platform)
target_link_libraries(records PUBLIC platform)
target_link_libraries(copy PUBLIC records)
target_link_libraries(screens PUBLIC console copy)
target_link_libraries(run PUBLIC screens)
# The sequence and the command line; the copies from the shell and the terminal's main are
# the POSIX side's.
file(GLOB program_sources CONFIGURE_DEPENDS program/*.cpp)
list(FILTER program_sources EXCLUDE REGEX "/(terminalmain|windowsmain|batch)\\.cpp$")
add_library(program STATIC ${program_sources})
target_link_libraries(program PUBLIC run platform_windows)
target_compile_definitions(program PRIVATE PARNO_VERSION="${PROJECT_VERSION}")
add_library(program_windows STATIC program/windowsmain.cpp)
target_link_libraries(program_windows PUBLIC program platform_windows)
target_link_libraries(program_windows PRIVATE shell32)

foreach(program parno stripno)
  file(GLOB rule_sources CONFIGURE_DEPENDS ${program}/*.cpp)
  list(FILTER rule_sources EXCLUDE REGEX "main\\.cpp$")
  add_library(${program}lib STATIC ${rule_sources})
  target_link_libraries(${program}lib PUBLIC program)
  add_executable(${program} ${program}/main.cpp)
  target_link_libraries(${program} PRIVATE ${program}lib program_windows)
  # Stripped: the symbols would double the size of what a user downloads.
  target_link_options(${program} PRIVATE -s)
endforeach()

# The tests of the Windows side, built with the same compiler from GoogleTest's sources
# (Debian's googletest package) and run under wine: ctest in this build runs them there
# (cmake/mingw-w64.cmake names wine the emulator); the native build's tests do too.
set(PARNO_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(EXISTS ${PARNO_GOOGLETEST_SOURCE}/CMakeLists.txt)
  enable_testing()
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${PARNO_GOOGLETEST_SOURCE} googletest EXCLUDE_FROM_ALL)
  add_custom_target(windowstests ALL)
  foreach(name consoletables drives)
    add_executable(${name}_test tests/windows/${name}_test.cpp)
    target_link_libraries(${name}_test PRIVATE platform_windows gtest_main)
    set_target_properties(${name}_test PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    add_dependencies(windowstests ${name}_test)
    add_test(NAME windows.${name} COMMAND ${name}_test)
  endforeach()
endif()

# The zip of both programs that scripts/windows makes: parno-VERSION-win64.zip with the two
# .exe files, a README.txt and the licence, both with Windows line ends.
set(PARNO_VERSION ${PROJECT_VERSION})
set(PARNO_HOMEPAGE ${PROJECT_HOMEPAGE_URL})
set(PARNO_ZIP_DIR ${CMAKE_BINARY_DIR}/zip)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows-readme.txt.in ${PARNO_ZIP_DIR}/README.txt
               @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${PARNO_ZIP_DIR}/LICENSE.txt COPYONLY)
file(READ ${PARNO_ZIP_DIR}/LICENSE.txt PARNO_LICENCE_TEXT)
string(REPLACE "\r\n" "\n" PARNO_LICENCE_TEXT "${PARNO_LICENCE_TEXT}")
string(REPLACE "\n" "\r\n" PARNO_LICENCE_TEXT "${PARNO_LICENCE_TEXT}")
file(WRITE ${PARNO_ZIP_DIR}/LICENSE.txt "${PARNO_LICENCE_TEXT}")
set(PARNO_ZIP ${CMAKE_BINARY_DIR}/parno-${PROJECT_VERSION}-win64.zip)
add_custom_command(OUTPUT ${PARNO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:parno> $<TARGET_FILE:stripno> ${PARNO_ZIP_DIR}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${PARNO_ZIP}
  COMMAND ${CMAKE_COMMAND} -E chdir ${PARNO_ZIP_DIR}
          ${CMAKE_COMMAND} -E tar cf ${PARNO_ZIP} --format=zip "--mtime=2000-01-01 00:00:00"
          parno.exe stripno.exe README.txt LICENSE.txt
  DEPENDS parno stripno ${PARNO_ZIP_DIR}/README.txt ${PARNO_ZIP_DIR}/LICENSE.txt
  COMMENT "Making ${PARNO_ZIP}" VERBATIM)
add_custom_target(zip DEPENDS ${PARNO_ZIP})
include(${CMAKE_CURRENT_LIST_DIR}/windowssetup.cmake)
