# The tool that prints the README's screens, drawn by the programs on the simulated PC.
add_executable(screencapture ${CMAKE_CURRENT_LIST_DIR}/screencapture.cpp)
target_link_libraries(screencapture PRIVATE testsupport)
