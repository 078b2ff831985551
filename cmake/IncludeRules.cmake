# Run by the build (cmake -P) over the files of one layer, or of tests/, bench/ and fuzz/:
#   ROOTS    folders to read, separated by commas
#   LAYER    the layer's name (empty for tests/, bench/ and fuzz/, which only get the first rule)
#   OWN      the layer's own folder (src/<OWN>)
#   USES     the folders the layer declares it uses, separated by commas
#   LAYERED  every folder the build layers, separated by commas
#   STAMP    touched when every rule holds
#
# Rules:
# - No include path climbs out of a folder ("../") or starts at the file system's root: both reach
#   past the layer's include tree, so a back-include written that way would compile.
# - A layer includes its own folder and the folders it declares, and nothing else of ours.
# - A layer includes something of every folder it declares, so the declared order is the one the
#   code has and not an older one.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "," ";" roots "${ROOTS}")
string(REPLACE "," ";" uses "${USES}")
string(REPLACE "," ";" layered "${LAYERED}")

set(files)
foreach(root ${roots})
  file(GLOB_RECURSE found ${root}/*.h ${root}/*.hpp ${root}/*.cpp ${root}/*.cc)
  list(APPEND files ${found})
endforeach()
list(SORT files)

set(problems)
set(used)
foreach(file ${files})
  file(RELATIVE_PATH shown ${SOURCE_DIR} ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*$" "\\1" path "${line}")
    if(path MATCHES "(^|/)\\.\\.(/|$)")
      list(APPEND problems "${shown}: #include \"${path}\" climbs out of its folder: name the file from the top of its folder (\"<folder>/<file>.h\") so the layers judge it")
      continue()
    endif()
    if(path MATCHES "^/")
      list(APPEND problems "${shown}: #include \"${path}\" is an absolute path: name the file from the top of its folder (\"<folder>/<file>.h\")")
      continue()
    endif()
    if(NOT LAYER)
      continue()
    endif()
    # The folder of ours the path names, if any (platform areas are two levels deep).
    set(folder "")
    foreach(candidate ${layered})
      string(LENGTH "${candidate}/" n)
      string(SUBSTRING "${path}" 0 ${n} head)
      if(head STREQUAL "${candidate}/")
        set(folder ${candidate})
      endif()
    endforeach()
    if(NOT folder OR folder STREQUAL OWN)
      continue()
    endif()
    if(folder IN_LIST uses)
      list(APPEND used ${folder})
    else()
      list(JOIN uses " " declared)
      if(NOT declared)
        set(declared "nothing of ours")
      endif()
      list(APPEND problems "${shown}: #include \"${path}\": ${LAYER} does not use ${folder} (it declares ${declared}). Include only what ${LAYER} declares, or declare the layer in its carrom_layer() in CMakeLists.txt where the order allows it")
    endif()
  endforeach()
endforeach()

if(LAYER)
  foreach(folder ${uses})
    if(NOT folder IN_LIST used)
      list(APPEND problems "src/${OWN}: ${LAYER} declares it uses ${folder}, but none of its files includes anything of ${folder}: drop it from the layer's USES in CMakeLists.txt")
    endif()
  endforeach()
endif()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Include rules broken:\n  ${text}\n")
endif()
file(TOUCH ${STAMP})
