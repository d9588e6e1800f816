# The include rule of the floors: a source in a folder of src/ includes headers only of its
# own folder and of the folders below it. Run by ctest as the test "floors":
#
#   cmake -DSOURCE_DIR=<src> -DRULES=<folder>=<allowed>,<allowed>|<folder>=... -P floors.cmake
#
# (the rules are made from the floors' libraries in tests/CMakeLists.txt). The link checks of
# src/CMakeLists.txt catch calls across the direction; this catches what a header alone
# brings in (constants, templates, inline functions).
cmake_minimum_required(VERSION 3.20)
string(REPLACE "|" ";" rules "${RULES}")
set(folders "")
foreach(rule ${rules})
  string(REPLACE "=" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 allowedtext)
  string(REPLACE "," ";" allowed "${allowedtext}")
  list(APPEND allowed_${folder} ${allowed})
  list(APPEND folders ${folder})
endforeach()
list(REMOVE_DUPLICATES folders)

set(checked 0)
set(faults 0)
foreach(folder ${folders})
  file(GLOB files ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
  foreach(file ${files})
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${file} includes REGEX "^#include \"[a-z0-9_]+/")
    foreach(line ${includes})
      string(REGEX REPLACE "^#include \"([a-z0-9_]+)/.*" "\\1" included "${line}")
      if(NOT included IN_LIST allowed_${folder})
        string(REPLACE ";" ", " shown "${allowed_${folder}}")
        message(SEND_ERROR "${file}: ${line}: a source of ${folder}/ includes only from ${shown}")
        math(EXPR faults "${faults} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
message(STATUS "floors: ${checked} files, ${faults} includes against the direction")
