# The whole programs against the tools a user would pick instead (bench/run.sh): a driver
# that runs a program in a pseudo-terminal and types its answers, and the documents with
# the copies they must give.
if(TARGET vterm::vterm)
  add_executable(ptydrive ${CMAKE_CURRENT_LIST_DIR}/ptydrive.cpp)
  target_link_libraries(ptydrive PRIVATE vterm::vterm util)
endif()

if(TARGET testsupport)
  add_executable(benchdoc ${CMAKE_CURRENT_LIST_DIR}/benchdoc.cpp)
  target_link_libraries(benchdoc PRIVATE testsupport)
endif()

# The one-pass floor of the batch copies (bench/run.sh): x86 with AVX2 only.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
  add_executable(floorcopy ${CMAKE_CURRENT_LIST_DIR}/floorcopy.cpp)
endif()

# The floor of the interactive run's disk calls (bench/run.sh): those calls and nothing else.
add_executable(recordwrites ${CMAKE_CURRENT_LIST_DIR}/recordwrites.cpp)
