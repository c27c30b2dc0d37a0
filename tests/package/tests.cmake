# The Debian package of both programs, built and unpacked into a scratch root, and the
# manual pages rendered without a warning.
find_program(DPKG_COMMAND dpkg)
if(DPKG_COMMAND)
  add_test(NAME package.installsandruns
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/package_test.sh ${CMAKE_CPACK_COMMAND}
                   ${CMAKE_BINARY_DIR} ${PROJECT_VERSION})
  set_tests_properties(package.installsandruns PROPERTIES TIMEOUT 300)
endif()
find_program(GROFF_COMMAND groff)
if(GROFF_COMMAND)
  add_test(NAME package.manpagesrender
           COMMAND ${CMAKE_CURRENT_LIST_DIR}/manpages_test.sh ${CMAKE_BINARY_DIR}/man/parno.1
                   ${CMAKE_BINARY_DIR}/man/stripno.1)
endif()
