# Writes the version header: the project's version, and `git describe` of the source tree where it
# is a git checkout (a tarball has no .git and gets the plain version). Runs at every build so a new
# commit shows without reconfiguring; the header is rewritten only when its text changes, so an
# unchanged tree recompiles nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DVERSION=... -P Version.cmake
set(describe "")
if(EXISTS "${SOURCE_DIR}/.git")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND "${GIT}" -C "${SOURCE_DIR}" describe --tags --always --dirty
                    OUTPUT_VARIABLE describe OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      set(describe "")
    endif()
  endif()
endif()
set(text "// Written by the build (packaging/Version.cmake); do not edit.\n#pragma once\n")
string(APPEND text "#define CARROM_VERSION \"${VERSION}\"\n")
string(APPEND text "#define CARROM_GIT_DESCRIBE \"${describe}\"\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
