# Runs the headless program and fails when it does not answer --version or when it was linked
# with Qt Widgets after all.
execute_process(COMMAND ${PROGRAM} --version RESULT_VARIABLE status OUTPUT_VARIABLE out)
if(NOT status EQUAL 0 OR NOT out MATCHES "^lumivor ")
    message(FATAL_ERROR "the headless verbs did not run: ${status} ${out}")
endif()
execute_process(COMMAND ldd ${PROGRAM} OUTPUT_VARIABLE libraries)
if(libraries MATCHES "libQt6Widgets")
    message(FATAL_ERROR "the headless verbs link Qt Widgets:\n${libraries}")
endif()
