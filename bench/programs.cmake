# The whole programs against the tools a user would pick instead (bench/run.sh): a driver
# that runs a program in a pseudo-terminal and types its answers, and the documents with
# the copies they must give.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BENCHVTERM REQUIRED IMPORTED_TARGET vterm)
add_executable(ptydrive ${CMAKE_CURRENT_LIST_DIR}/ptydrive.cpp)
target_link_libraries(ptydrive PRIVATE PkgConfig::BENCHVTERM util)

if(TARGET testsupport)
  add_executable(benchdoc ${CMAKE_CURRENT_LIST_DIR}/benchdoc.cpp)
  target_link_libraries(benchdoc PRIVATE testsupport)
endif()
