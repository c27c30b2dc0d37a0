# The fuzz targets' checks, built always so that the ordinary tests replay every committed
# finding; with PARNO_FUZZ (clang only) also the libFuzzer targets themselves, with the
# library code instrumented for coverage and every target under ASan and UBSan.
option(PARNO_FUZZ "Build the libFuzzer targets (clang)" OFF)

set(fuzztargets answers names keys transform search)
file(GLOB fuzzcheck_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*check.cpp)
add_library(fuzzchecks STATIC ${fuzzcheck_sources})
target_link_libraries(fuzzchecks PUBLIC testsupport platform_posix)
target_link_libraries(fuzzfindings_test PRIVATE fuzzchecks)

if(PARNO_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "PARNO_FUZZ needs clang (CC=clang CXX=clang++)")
  endif()
  set(fuzzsanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  # Everything the targets run is instrumented; whatever links it links the sanitizers.
  foreach(lib ${parno_libraries} platform_terminal platform_sim parnolib stripnolib testsupport fuzzchecks)
    target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${fuzzsanitizers})
    target_link_options(${lib} INTERFACE -fsanitize=address,undefined)
  endforeach()
  foreach(name ${fuzztargets})
    add_executable(fuzz_${name} ${CMAKE_CURRENT_LIST_DIR}/fuzzentry.cpp)
    target_compile_definitions(fuzz_${name} PRIVATE FUZZCHECK=check${name})
    target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer ${fuzzsanitizers})
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer,address,undefined)
    target_link_libraries(fuzz_${name} PRIVATE fuzzchecks)
  endforeach()
endif()
