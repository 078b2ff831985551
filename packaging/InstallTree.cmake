# Installs the build into a fresh folder for the checks of the installed game.
#   cmake -DTREE=... -DBUILD=... -P InstallTree.cmake
file(REMOVE_RECURSE "${TREE}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${TREE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install into ${TREE} failed")
endif()
