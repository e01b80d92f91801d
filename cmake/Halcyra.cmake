# One static library per folder, made of every .cpp file in it but main.cpp
# (a tool's program, built beside its library).
#
#   halcyra_library(name [USES layer...] [HOST_SERVICES header...] [LIBS lib...])
#
# USES names the libraries of the layers the folder may call. It is the one
# table of allowed dependencies: it makes the link line and the include check
# (cmake/IncludeCheck.cmake), so the two cannot disagree. HOST_SERVICES names
# the single host/ headers that a folder above the platform may include, for a
# device or media service that has no platform wrapper; it adds halcyra_host to
# the link line. LIBS are outside libraries. Everything is linked privately, so
# a library that calls a layer must name it itself.
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheck.cmake)

function(halcyra_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "USES;HOST_SERVICES;LIBS")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(${name} STATIC ${sources})
  # A game folder's list names every game library, itself included.
  set(uses ${arg_USES})
  list(REMOVE_ITEM uses ${name})
  if(arg_HOST_SERVICES)
    list(APPEND uses halcyra_host)
  endif()
  target_link_libraries(${name} PRIVATE ${uses} ${arg_LIBS})
  halcyra_include_check(${name} "${arg_USES}" "${arg_HOST_SERVICES}")
endfunction()
