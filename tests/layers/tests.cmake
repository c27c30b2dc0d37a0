# The folders of the program stand on floors, each using only those below it (floors.sh).
add_test(NAME layers.floorsgodown
         COMMAND ${CMAKE_CURRENT_LIST_DIR}/floors_test.sh ${CMAKE_SOURCE_DIR})
