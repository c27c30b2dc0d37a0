# The Debian package of both programs, built as a distribution builds it, held to lintian,
# unpacked into a scratch root and run from there; the manual pages rendered without a
# warning; and the maintainer taken from the environment as Debian's tools take it.
find_program(DPKG_COMMAND dpkg)
if(DPKG_COMMAND)
  add_test(NAME package.installsandruns
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_COMMAND} ${CMAKE_CPACK_COMMAND}
                   ${CMAKE_SOURCE_DIR} ${PROJECT_VERSION})
  set_tests_properties(package.installsandruns PROPERTIES TIMEOUT 600 SKIP_RETURN_CODE 77)
endif()
# The pages as the source holds them: the README shows them with man -l from there.
find_program(GROFF_COMMAND groff)
if(GROFF_COMMAND)
  add_test(NAME package.manpagesrender
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/manpages_test.sh ${CMAKE_SOURCE_DIR}/man/parno.1
                   ${CMAKE_SOURCE_DIR}/man/stripno.1)
endif()
add_test(NAME package.maintainer
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/maintainer_test.sh ${CMAKE_COMMAND}
                 ${CMAKE_SOURCE_DIR}/cmake/maintainer.cmake)
