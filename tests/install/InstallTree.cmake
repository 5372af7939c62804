# Installs the build folder BUILD_FOLDER into PREFIX, emptied first, so that nothing left from an
# earlier run can stand in for a file the install no longer makes.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_FOLDER} --prefix ${PREFIX} RESULT_VARIABLE status
                OUTPUT_QUIET)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install ${BUILD_FOLDER} --prefix ${PREFIX} failed: ${status}")
endif()
