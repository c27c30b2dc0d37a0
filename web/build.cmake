# Both programs in a web page, built with Emscripten's toolchain (scripts/web runs it): the
# libraries of the native programs (CMakeLists.txt), with the page's platform side instead
# of the terminal and the host drives (the host side of the copies from the shell on the
# page's in-memory file system), both linked into one script (the WebAssembly inside, so
# that the page also runs opened straight from its folder), and the page beside them.

set(PARNO_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder the page is built into")
set(PARNO_XTERM_DIR ${CMAKE_SOURCE_DIR}/web/node_modules/@xterm/xterm CACHE PATH
    "The installed @xterm/xterm package")

# The page's platform side: its screen, keys, clock, speaker and drives.
parno_library(platform_web platform/web/*.cpp)
target_link_libraries(platform_web PUBLIC platform)
add_library(webmain STATIC web/webmain.cpp)
target_link_libraries(webmain PUBLIC program platform_web platform_posix)

set(PARNO_WEB_LINK
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE -sSINGLE_FILE -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=[FS]
    -sINCOMING_MODULE_JS_API=[page,print,printErr,onAbort,arguments,preRun,thisProgram])

add_executable(programs web/programs.cpp)
target_link_libraries(programs PRIVATE parnolib stripnolib webmain)
target_link_options(programs PRIVATE ${PARNO_WEB_LINK} -sEXPORT_NAME=startprograms)
set_target_properties(programs PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PARNO_PAGE_DIR})

# The facts the page's script shares with the programs (failure codes, the name rule),
# written by the C++ side when the page is built; node runs the generator.
find_program(PARNO_NODE node REQUIRED)
add_executable(writefacts web/facts.cpp)
target_link_libraries(writefacts PRIVATE platform)
target_link_options(writefacts PRIVATE -sENVIRONMENT=node -sNODERAWFS -sSINGLE_FILE -sWASM_ASYNC_COMPILATION=0)
file(MAKE_DIRECTORY ${PARNO_PAGE_DIR})
add_custom_command(OUTPUT ${PARNO_PAGE_DIR}/facts.js
                   COMMAND ${PARNO_NODE} $<TARGET_FILE:writefacts> ${PARNO_PAGE_DIR}/facts.js
                   DEPENDS writefacts VERBATIM)
# The sample documents for the page's "try it with the samples".
file(GLOB sample_documents CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/samples/*.DOC)
add_custom_command(OUTPUT ${PARNO_PAGE_DIR}/samples.js
                   COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/samples -DTO=${PARNO_PAGE_DIR}/samples.js
                           -P ${CMAKE_SOURCE_DIR}/web/samples.cmake
                   DEPENDS ${sample_documents} ${CMAKE_SOURCE_DIR}/web/samples.cmake)
list(APPEND page_generated ${PARNO_PAGE_DIR}/facts.js ${PARNO_PAGE_DIR}/samples.js)

# The page's own files and the terminal it draws on (its source map left behind: the page
# asks for nothing after it has loaded).
file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
set(page_outputs ${page_generated})
foreach(source ${page_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${PARNO_PAGE_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PARNO_PAGE_DIR}/${name}
                     DEPENDS ${source})
  list(APPEND page_outputs ${PARNO_PAGE_DIR}/${name})
endforeach()
# The zip library the batch panel offers the copies with.
set(PARNO_FFLATE ${CMAKE_SOURCE_DIR}/web/node_modules/fflate/umd/index.js)
if(NOT EXISTS ${PARNO_FFLATE})
  message(FATAL_ERROR "fflate is not installed in web/node_modules: run scripts/deps --web")
endif()
add_custom_command(OUTPUT ${PARNO_PAGE_DIR}/fflate.js
                   COMMAND ${CMAKE_COMMAND} -E copy ${PARNO_FFLATE} ${PARNO_PAGE_DIR}/fflate.js
                   DEPENDS ${PARNO_FFLATE})
list(APPEND page_outputs ${PARNO_PAGE_DIR}/fflate.js)
if(NOT EXISTS ${PARNO_XTERM_DIR}/lib/xterm.js)
  message(FATAL_ERROR "@xterm/xterm is not installed in ${PARNO_XTERM_DIR}: run scripts/deps --web")
endif()
add_custom_command(OUTPUT ${PARNO_PAGE_DIR}/xterm.js ${PARNO_PAGE_DIR}/xterm.css
                   COMMAND ${CMAKE_COMMAND} -DFROM=${PARNO_XTERM_DIR} -DTO=${PARNO_PAGE_DIR}
                           -P ${CMAKE_SOURCE_DIR}/web/copyxterm.cmake
                   DEPENDS ${PARNO_XTERM_DIR}/lib/xterm.js ${PARNO_XTERM_DIR}/css/xterm.css
                           ${CMAKE_SOURCE_DIR}/web/copyxterm.cmake)
add_custom_target(page ALL DEPENDS ${page_outputs} ${PARNO_PAGE_DIR}/xterm.js ${PARNO_PAGE_DIR}/xterm.css)
