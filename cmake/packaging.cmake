# Installing both programs, and one Debian package of them (cpack -G DEB): the programs
# stripped, the manual pages and the changelog compressed, the README and the copyright
# file (the licence in Debian's machine-readable form) under share/doc/parno, and the
# package's dependencies found from the shared libraries the programs are linked with.
#
# A package for Debian takes no copy of a Debian library: configure its build with
# -DPARNO_STATIC=OFF, so that curses and the C++ runtime are linked as shared libraries.

# The project has no address of its own yet: the maintainer is whoever builds the package,
# and it names no home page.
include(${CMAKE_CURRENT_LIST_DIR}/maintainer.cmake)
parno_maintainer(PARNO_MAINTAINER)
set(PARNO_DOC_DIR share/doc/parno)

install(TARGETS parno stripno RUNTIME DESTINATION bin)

# Compressed as Debian wants them: the most, and without the name and time of the file,
# so that the same source gives the same package.
find_program(PARNO_GZIP gzip)
set(PARNO_PACKAGE_FILES)
function(parno_gzip from to)
  add_custom_command(OUTPUT ${to} COMMAND ${PARNO_GZIP} -9 -n -c ${from} > ${to}
                     DEPENDS ${from} VERBATIM)
  set(PARNO_PACKAGE_FILES ${PARNO_PACKAGE_FILES} ${to} PARENT_SCOPE)
endfunction()

configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
if(PARNO_GZIP)
  foreach(page parno stripno)
    parno_gzip(${CMAKE_BINARY_DIR}/man/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  endforeach()
  parno_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
  add_custom_target(packagefiles ALL DEPENDS ${PARNO_PACKAGE_FILES})
  install(FILES ${CMAKE_BINARY_DIR}/man/parno.1.gz ${CMAKE_BINARY_DIR}/man/stripno.1.gz
          DESTINATION share/man/man1)
  install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${PARNO_DOC_DIR})
else()
  install(FILES ${CMAKE_BINARY_DIR}/man/parno.1 ${CMAKE_BINARY_DIR}/man/stripno.1
          DESTINATION share/man/man1)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_BINARY_DIR}/packaging/copyright
        DESTINATION ${PARNO_DOC_DIR})

set(CPACK_PACKAGE_NAME parno)
set(CPACK_PACKAGE_VENDOR "the parno authors")
set(CPACK_PACKAGE_CONTACT ${PARNO_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number and unnumber the paragraphs of WORDSTAR documents")
# The lines under the summary; each is indented by one blank when the control file is written.
set(CPACK_PACKAGE_DESCRIPTION "parno makes a copy of a WORDSTAR document in which every paragraph starts
with a sequential number; stripno makes a copy with the numbers removed.
The document itself is never written to. Both programs run full-screen on a
terminal of 80 columns and 25 rows (or 24), or copy many documents from the
shell.")
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
configure_file(${CMAKE_CURRENT_LIST_DIR}/packagecheck.cmake.in
               ${CMAKE_BINARY_DIR}/packaging/packagecheck.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_BINARY_DIR}/packaging/packagecheck.cmake)
include(CPack)
