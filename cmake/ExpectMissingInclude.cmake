# Builds TARGET, whose one source includes HEADER from a layer that must not see
# it, and succeeds only when that build fails because HEADER is not found.
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BUILD_DIR}" --target "${TARGET}"
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(result EQUAL 0)
  message(FATAL_ERROR "${TARGET} compiled: \"${HEADER}\" is visible where the layers forbid it")
endif()
string(FIND "${output}" "${HEADER}: No such file or directory" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${TARGET} failed for another reason than the missing \"${HEADER}\":\n${output}")
endif()
