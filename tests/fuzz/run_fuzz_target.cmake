# Runs one fuzz target for a fixed number of inputs from its seed corpus; what it finds is
# written to the scratch folder, and a crash or a sanitizer report fails the test.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/corpus)
execute_process(COMMAND ${FUZZER} -runs=${RUNS} -seed=1 -max_len=4096
                        -artifact_prefix=${SCRATCH}/ ${SCRATCH}/corpus ${SEEDS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${FUZZER} failed (${result}); the input is in ${SCRATCH}")
endif()
