# Installs a build into a fresh tree as DESTDIR with the prefix /usr, as the package does, for the
# packaging tests: cmake -DBUILD=<build folder> -DTREE=<tree> -P InstallTree.cmake
file(REMOVE_RECURSE "${TREE}")
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env "DESTDIR=${TREE}" ${CMAKE_COMMAND} --install "${BUILD}" --prefix /usr --strip
  OUTPUT_QUIET RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the install into ${TREE} failed: ${result}")
endif()
