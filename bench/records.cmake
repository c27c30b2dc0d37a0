# The record files over the host drives: a large copy written and read back record by record.
add_executable(records_bench ${CMAKE_CURRENT_LIST_DIR}/records_bench.cpp)
target_link_libraries(records_bench PRIVATE records platform_posix platform_sim)
