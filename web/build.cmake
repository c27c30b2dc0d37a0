# Both programs in a web page, built with Emscripten's toolchain (scripts/web runs it):
# the same libraries as the native programs, with the page's platform side instead of the
# terminal and the host drives, linked into one script each (the WebAssembly inside, so
# that the page also runs opened straight from its folder), and the page beside them.

set(PARNO_PAGE_DIR ${CMAKE_BINARY_DIR}/page CACHE PATH "Folder the page is built into")
set(PARNO_XTERM_DIR ${CMAKE_SOURCE_DIR}/web/node_modules/@xterm/xterm CACHE PATH
    "The installed @xterm/xterm package")

# Exceptions carry every failure to its handler; the waits for keys and tones unwind to the
# browser and come back (Asyncify).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

function(parno_web_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${ARGN})
  add_library(${name} STATIC ${sources})
endfunction()

parno_web_library(base base/*.cpp)
parno_web_library(platform platform/*.cpp platform/web/*.cpp)
target_link_libraries(platform PUBLIC base)
parno_web_library(console console/*.cpp)
parno_web_library(records records/*.cpp)
parno_web_library(run run/*.cpp)
parno_web_library(copy copy/*.cpp)
parno_web_library(screens screens/*.cpp)
# The sequence of steps; the copies from the shell and the mains of the terminal and of
# Windows are the native programs' alone.
file(GLOB program_sources CONFIGURE_DEPENDS program/*.cpp)
list(FILTER program_sources EXCLUDE REGEX "/(terminalmain|windowsmain|batch|commandline)\\.cpp$")
add_library(program STATIC ${program_sources})
target_link_libraries(console PUBLIC platform)
target_link_libraries(records PUBLIC platform)
target_link_libraries(copy PUBLIC records)
target_link_libraries(screens PUBLIC console copy)
target_link_libraries(run PUBLIC screens)
target_link_libraries(program PUBLIC run)
add_library(webmain STATIC web/webmain.cpp)
target_link_libraries(webmain PUBLIC program)

set(PARNO_WEB_LINK
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536
    -sMODULARIZE -sSINGLE_FILE -sENVIRONMENT=web
    -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=0 -sINCOMING_MODULE_JS_API=[page,print,printErr,onAbort])

foreach(program parno stripno)
  file(GLOB rule_sources CONFIGURE_DEPENDS ${program}/*.cpp)
  list(FILTER rule_sources EXCLUDE REGEX "main\\.cpp$")
  add_library(${program}lib STATIC ${rule_sources})
  target_link_libraries(${program}lib PUBLIC program)
  add_executable(${program} web/${program}.cpp)
  target_link_libraries(${program} PRIVATE ${program}lib webmain)
  target_link_options(${program} PRIVATE ${PARNO_WEB_LINK} -sEXPORT_NAME=start${program})
  set_target_properties(${program} PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${PARNO_PAGE_DIR})
endforeach()

# The page's own files and the terminal it draws on (its source map left behind: the page
# asks for nothing after it has loaded).
file(GLOB page_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
set(page_outputs)
foreach(source ${page_sources})
  get_filename_component(name ${source} NAME)
  add_custom_command(OUTPUT ${PARNO_PAGE_DIR}/${name}
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${PARNO_PAGE_DIR}/${name}
                     DEPENDS ${source})
  list(APPEND page_outputs ${PARNO_PAGE_DIR}/${name})
endforeach()
if(NOT EXISTS ${PARNO_XTERM_DIR}/lib/xterm.js)
  message(FATAL_ERROR "@xterm/xterm is not installed in ${PARNO_XTERM_DIR}: run scripts/deps --web")
endif()
add_custom_command(OUTPUT ${PARNO_PAGE_DIR}/xterm.js ${PARNO_PAGE_DIR}/xterm.css
                   COMMAND ${CMAKE_COMMAND} -DFROM=${PARNO_XTERM_DIR} -DTO=${PARNO_PAGE_DIR}
                           -P ${CMAKE_SOURCE_DIR}/web/copyxterm.cmake
                   DEPENDS ${PARNO_XTERM_DIR}/lib/xterm.js ${PARNO_XTERM_DIR}/css/xterm.css
                           ${CMAKE_SOURCE_DIR}/web/copyxterm.cmake)
add_custom_target(page ALL DEPENDS ${page_outputs} ${PARNO_PAGE_DIR}/xterm.js ${PARNO_PAGE_DIR}/xterm.css)
