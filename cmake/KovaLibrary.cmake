# Compile definitions that hold a text, each given as NAME=value: the value
# becomes a C string literal with its backslashes and double quotes escaped,
# so a checkout in a folder named with a quote still builds.
function(kova_text_definitions target scope)
  foreach(item IN LISTS ARGN)
    string(FIND "${item}" "=" eq)
    string(SUBSTRING "${item}" 0 ${eq} name)
    math(EXPR start "${eq} + 1")
    string(SUBSTRING "${item}" ${start} -1 value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    target_compile_definitions(${target} ${scope} "${name}=\"${value}\"")
  endforeach()
endfunction()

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
  kova_text_definitions(${name} ${scope} "KOVA_APP_VERSION=${KOVA_APP_VERSION}")
endfunction()
