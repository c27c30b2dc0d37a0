# The whole copy through both rules on the host drives; bench/transform.sh measures it
# against the tools a user would pick instead.
add_executable(transform_bench ${CMAKE_CURRENT_LIST_DIR}/transform_bench.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/documents.cpp)
target_link_libraries(transform_bench PRIVATE parnolib stripnolib common platform_posix platform_sim)
