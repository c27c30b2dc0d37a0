# The programs in a web page. The page's pure parts (its terminal frames and keys) are
# tested here natively; the page itself is built with Emscripten and run in headless
# Chromium by run.sh, which skips with the reason where those are not installed.
add_library(platform_webpure STATIC ${CMAKE_SOURCE_DIR}/platform/web/frame.cpp
                                    ${CMAKE_SOURCE_DIR}/platform/web/webkeys.cpp)
target_link_libraries(platform_webpure PUBLIC platform)
target_link_libraries(webkeys_test PRIVATE platform_webpure)
# The frames played into libvterm, where the terminal tests found it.
if(TARGET vterm::vterm)
  add_executable(frame_test ${CMAKE_CURRENT_LIST_DIR}/frameplay.cpp)
  target_link_libraries(frame_test PRIVATE platform_webpure vterm::vterm GTest::gtest_main)
  gtest_discover_tests(frame_test DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 600)
endif()

# The screens the page is held to, the same expected screens the other tests use.
add_executable(pagescreens ${CMAKE_CURRENT_LIST_DIR}/pagescreens.cpp)
target_link_libraries(pagescreens PRIVATE testsupport)

# The page in a real browser, against the native programs' screens and copies. Once, in
# the ordinary build: the page does not depend on how the native programs were built.
if(NOT PARNO_SANITIZE)
  add_test(NAME webpage COMMAND ${CMAKE_CURRENT_LIST_DIR}/run.sh ${CMAKE_BINARY_DIR}/web)
  set_tests_properties(webpage PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 900
    ENVIRONMENT "PARNO=$<TARGET_FILE:parno>;STRIPNO=$<TARGET_FILE:stripno>;PAGESCREENS=$<TARGET_FILE:pagescreens>;SAMPLES=${CMAKE_SOURCE_DIR}/samples")
endif()
