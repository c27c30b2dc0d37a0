# The programs as built, run from the shell on real files.
target_compile_definitions(batch_test PRIVATE PARNO="$<TARGET_FILE:parno>"
                           HOLDCALL="$<TARGET_FILE:holdcall>"
                           STRIPNO="$<TARGET_FILE:stripno>")
add_dependencies(batch_test parno stripno holdcall)
target_compile_definitions(safety_test PRIVATE PARNO="$<TARGET_FILE:parno>"
                           HOLDCALL="$<TARGET_FILE:holdcall>"
                           STRIPNO="$<TARGET_FILE:stripno>")
add_dependencies(safety_test parno stripno holdcall)
