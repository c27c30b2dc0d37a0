# Both programs in a web page, built with Emscripten's toolchain (scripts/web runs it):
# the same libraries as the native programs, with the page's platform side instead of the
# terminal and the host drives (the host side of the copies from the shell on the page's
# in-memory file system), both linked into one script (the WebAssembly inside, so that the
# page also runs opened straight from its folder), and the page beside them.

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
# The host side of the copies from the shell, on the page's in-memory file system: the
# batch panel gives the programs their documents there as the shell gives them files.
parno_web_library(platform_posix platform/posix/*.cpp)
target_link_libraries(platform_posix PUBLIC platform)
parno_web_library(console console/*.cpp)
parno_web_library(records records/*.cpp)
parno_web_library(run run/*.cpp)
parno_web_library(copy copy/*.cpp)
parno_web_library(screens screens/*.cpp)
# The sequence of steps and the copies from the shell; the mains of the terminal and of
# Windows are the native programs' alone.
file(GLOB program_sources CONFIGURE_DEPENDS program/*.cpp)
list(FILTER program_sources EXCLUDE REGEX "/(terminal|windows)main\\.cpp$")
add_library(program STATIC ${program_sources})
target_link_libraries(program PUBLIC platform_posix)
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
    -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME=0 -sEXPORTED_RUNTIME_METHODS=[FS]
    -sINCOMING_MODULE_JS_API=[page,print,printErr,onAbort,arguments,preRun,thisProgram])

foreach(program parno stripno)
  file(GLOB rule_sources CONFIGURE_DEPENDS ${program}/*.cpp)
  list(FILTER rule_sources EXCLUDE REGEX "main\\.cpp$")
  add_library(${program}lib STATIC ${rule_sources})
  target_link_libraries(${program}lib PUBLIC program)
endforeach()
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
