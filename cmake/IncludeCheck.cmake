# The layer boundaries as a build fact: before a library compiles, every .cpp
# and .h file of its folder is checked to include "folder/Header.h" only from
# its own folder, from the folders of the libraries it USES, or one of the
# host/ headers it names as HOST_SERVICES. A host service header must itself be
# plain: it may include standard C++ headers only, so that no system library's
# headers reach the layers above through it. Tests and benchmarks may use
# every layer and are not checked.
#
# Run as a script (cmake -P) by the build; included by cmake/Halcyra.cmake for
# halcyra_include_check.

set(HALCYRA_INCLUDE_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

# Adds the check of the calling folder as a step that library `name` waits for.
function(halcyra_include_check name uses host_services)
  # Folders are read from the libraries at generate time, so a library may name
  # one whose folder is configured later. A combined library (halcyra_library's
  # IN) stands for the folders of its parts.
  set(allowed "${CMAKE_CURRENT_SOURCE_DIR}")
  foreach(lib ${uses})
    set(parts "$<TARGET_PROPERTY:${lib},HALCYRA_PART_FOLDERS>")
    string(APPEND allowed "|$<IF:$<BOOL:${parts}>,$<JOIN:${parts},|>,$<TARGET_PROPERTY:${lib},SOURCE_DIR>>")
  endforeach()
  string(REPLACE ";" "|" services "${host_services}")
  file(GLOB checked CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  set(service_files)
  foreach(header ${host_services})
    list(APPEND service_files ${PROJECT_SOURCE_DIR}/host/${header})
  endforeach()
  set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}.includes-checked)
  add_custom_command(
    OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -DROOT=${PROJECT_SOURCE_DIR} -DFOLDER=${CMAKE_CURRENT_SOURCE_DIR} -DALLOWED=${allowed}
            -DHOST_SERVICES=${services} -DSTAMP=${stamp} -P ${HALCYRA_INCLUDE_CHECK_SCRIPT}
    DEPENDS ${checked} ${service_files} ${HALCYRA_INCLUDE_CHECK_SCRIPT}
    COMMENT "Checking the includes of ${name}"
    VERBATIM)
  add_custom_target(${name}_includes DEPENDS ${stamp})
  add_dependencies(${name} ${name}_includes)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  return()
endif()

# The script: ROOT, FOLDER and STAMP are paths; ALLOWED lists folders and
# HOST_SERVICES header names, each separated by "|".
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" allowed_dirs "${ALLOWED}")
set(allowed)
foreach(dir ${allowed_dirs})
  file(RELATIVE_PATH relative ${ROOT} ${dir})
  list(APPEND allowed ${relative})
endforeach()
string(REPLACE "|" ";" services "${HOST_SERVICES}")
list(TRANSFORM services PREPEND "host/")
file(RELATIVE_PATH folder ${ROOT} ${FOLDER})

set(faults)
file(GLOB files ${FOLDER}/*.cpp ${FOLDER}/*.h)
foreach(file ${files})
  file(RELATIVE_PATH shown ${ROOT} ${file})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]+\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
    get_filename_component(dir "${header}" DIRECTORY)
    if(dir STREQUAL "" OR dir IN_LIST allowed OR header IN_LIST services)
      continue()
    endif()
    list(APPEND faults "${shown}: includes \"${header}\"")
  endforeach()
endforeach()

foreach(header ${services})
  file(STRINGS ${ROOT}/${header} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*<[a-z_]+>")
      list(APPEND faults "${header}, a host service of ${folder}, is not plain: ${line}")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN allowed ", " may_use)
  list(JOIN faults "\n  " listed)
  message(FATAL_ERROR "${folder} may include headers of ${may_use} only (see docs/architecture.md):\n  ${listed}")
endif()
file(TOUCH ${STAMP})
