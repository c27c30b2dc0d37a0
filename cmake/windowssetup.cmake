# The installer that scripts/windows makes beside the zip, BUILD/parno-VERSION-win64-setup.exe:
# both programs, README.txt and the licence (the zip's own files), an uninstaller in
# Add/Remove Programs and, offered, the folder in the user's PATH (packaging/windows/parno.nsi).
# Made with NSIS's makensis (scripts/deps --windows installs it); part of the build's default
# target where makensis was found, and always to be asked for as the target setup.
find_program(PARNO_MAKENSIS makensis)
set(PARNO_SETUP ${CMAKE_BINARY_DIR}/parno-${PROJECT_VERSION}-win64-setup.exe)
set(PARNO_SETUP_SCRIPT ${CMAKE_SOURCE_DIR}/packaging/windows/parno.nsi)
add_custom_command(OUTPUT ${PARNO_SETUP}
  COMMAND makensis -V2 -INPUTCHARSET UTF8 -DVERSION=${PROJECT_VERSION}
          -DHOMEPAGE=${PROJECT_HOMEPAGE_URL} -DPARNO=$<TARGET_FILE:parno>
          -DSTRIPNO=$<TARGET_FILE:stripno> -DFILES=${PARNO_ZIP_DIR} -DOUTFILE=${PARNO_SETUP}
          ${PARNO_SETUP_SCRIPT}
  DEPENDS parno stripno ${PARNO_SETUP_SCRIPT} ${PARNO_ZIP_DIR}/README.txt ${PARNO_ZIP_DIR}/LICENSE.txt
  COMMENT "Making ${PARNO_SETUP}" VERBATIM)
if(PARNO_MAKENSIS)
  add_custom_target(setup ALL DEPENDS ${PARNO_SETUP})
else()
  message(STATUS "The installer is not made: makensis is not installed (scripts/deps --windows)")
  add_custom_target(setup DEPENDS ${PARNO_SETUP})
endif()

# The installer's test (tests/windows/installer.sh) waits with it for the uninstaller, which
# hands its work to a copy of itself and returns at once.
add_executable(waitall tests/windows/waitall.cpp)
set_target_properties(waitall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
