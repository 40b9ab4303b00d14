# kova_library(NAME DIR [EXCLUDE files...] [DEPS ...]): a static library made of
# every source below DIR, so adding a file needs no edit here. Until a library
# has sources it is an interface library that still carries its include path
# and dependencies.
function(kova_library name dir)
  cmake_parse_arguments(ARG "" "" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.c")
  foreach(ex ${ARG_EXCLUDE})
    list(REMOVE_ITEM sources "${ex}")
  endforeach()
  if(sources)
    set(scope PUBLIC)
    add_library(${name} STATIC ${sources})
  else()
    set(scope INTERFACE)
    add_library(${name} INTERFACE)
  endif()
  target_include_directories(${name} ${scope} "${KOVA_ROOT_INCLUDE}")
  target_link_libraries(${name} ${scope} ${ARG_DEPS})
  target_compile_definitions(${name} ${scope} KOVA_APP_VERSION="${KOVA_APP_VERSION}")
endfunction()
