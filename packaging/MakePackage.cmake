# Makes the Debian package of a build into a fresh folder, as `make package` does, for the
# packaging tests: cmake -DCPACK=<cpack> -DBUILD=<build folder> -DFOLDER=<folder> -P MakePackage.cmake
file(REMOVE_RECURSE "${FOLDER}")
execute_process(
  COMMAND "${CPACK}" --config "${BUILD}/CPackConfig.cmake" -B "${FOLDER}"
  OUTPUT_VARIABLE output ERROR_VARIABLE output RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
