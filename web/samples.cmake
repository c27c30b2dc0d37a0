# Writes samples.js: the project's sample documents (samples/*.DOC) for the page's "try it
# with the samples" button, each as its name and its bytes in hexadecimal.
#   cmake -DFROM=samples -DTO=page/samples.js -P web/samples.cmake
file(GLOB documents ${FROM}/*.DOC)
list(SORT documents)
set(script "// Made from samples/ when the page is built: do not edit.\n'use strict';\nwindow.parnosamples = [\n")
foreach(document ${documents})
  get_filename_component(name ${document} NAME)
  file(READ ${document} hex HEX)
  string(APPEND script "  { name: '${name}', hex: '${hex}' },\n")
endforeach()
string(APPEND script "];\n")
file(WRITE ${TO} "${script}")
