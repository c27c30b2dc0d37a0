# The whole copy through both rules on the host drives; bench/transform.sh measures it
# against the tools a user would pick instead.
add_executable(transform_bench ${CMAKE_CURRENT_LIST_DIR}/transform_bench.cpp
               ${CMAKE_SOURCE_DIR}/tests/support/documents.cpp)
target_link_libraries(transform_bench PRIVATE parnolib stripnolib platform_posix platform_sim)
if(PARNO_WHOLE_PROGRAM)
  target_link_options(transform_bench PRIVATE -flto=auto)  # as the programs are linked
endif()
