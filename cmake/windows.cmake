# What only the Windows build has (cmake/mingw-w64.cmake, scripts/windows), on the libraries
# of CMakeLists.txt with the Windows side of the platform (the console API, Beep, the
# system's drive letters, the host's side of the copies from the shell): the main of the
# Windows console, both programs, the tests run under wine and the zip.

add_library(program_windows STATIC program/windowsmain.cpp)
target_link_libraries(program_windows PUBLIC program platform_windows)
target_link_libraries(program_windows PRIVATE shell32)

foreach(program parno stripno)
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
