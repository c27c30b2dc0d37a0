# The tool that prints the README's screens, drawn by the programs on the simulated PC.
add_executable(screencapture ${CMAKE_CURRENT_LIST_DIR}/screencapture.cpp)
target_link_libraries(screencapture PRIVATE testsupport)

# The README's --drive example, run as written by sh.
add_test(NAME docs.driveexample
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/drivexample_test.sh ${CMAKE_SOURCE_DIR}/README.md
                 $<TARGET_FILE_DIR:parno>)
