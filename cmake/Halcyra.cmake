# One library per folder, made of every .cpp file in it but main.cpp (a
# tool's program, built beside its library).
#
#   halcyra_library(name [IN combined] [USES layer...] [HOST_SERVICES header...] [LIBS lib...])
#
# USES names the libraries of the layers the folder may call. It is the one
# table of allowed dependencies: it makes the link line and the include check
# (cmake/IncludeCheck.cmake), so the two cannot disagree. HOST_SERVICES names
# the single host/ headers that a folder above the platform may include, for a
# device or media service that has no platform wrapper; it adds halcyra_host to
# the link line. LIBS are outside libraries. Everything is linked privately, so
# a library that calls a layer must name it itself.
#
# IN puts the folder's objects into the static library `combined` (made by its
# first folder), for folders that call one another: the folder's library is an
# object library with its own include check, and the combined library carries
# the objects and the link line of all of them, so no cycle of libraries needs
# to be linked. A library that USES the combined one may include the headers
# of all its folders.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheck.cmake)

function(halcyra_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "IN" "USES;HOST_SERVICES;LIBS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  # A combined folder's list names every folder in it, itself included.
  set(uses ${arg_USES})
  list(REMOVE_ITEM uses ${name})
  if(arg_HOST_SERVICES)
    list(APPEND uses halcyra_host)
  endif()
  if(arg_IN)
    add_library(${name} OBJECT ${sources})
    target_link_libraries(${name} PRIVATE ${arg_LIBS})
    if(NOT TARGET ${arg_IN})
      add_library(${arg_IN} STATIC)
    endif()
    # The other folders' object libraries in the list add their objects once.
    target_link_libraries(${arg_IN} PRIVATE ${name} ${uses} ${arg_LIBS})
    set_property(TARGET ${arg_IN} APPEND PROPERTY HALCYRA_PART_FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
  else()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PRIVATE ${uses} ${arg_LIBS})
  endif()
  # The standard headers most files read, parsed once per library: reading
  # them was most of a small file's compile under the sanitizers.
  target_precompile_headers(${name} PRIVATE <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
                            <cstring> <iterator> <string> <string_view> <vector>)
  halcyra_include_check(${name} "${arg_USES}" "${arg_HOST_SERVICES}")
endfunction()
