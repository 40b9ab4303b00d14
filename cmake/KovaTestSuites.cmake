# kova_add_test_suites(TARGET SOURCES files... [LABELS name=regex ...] [ENVIRONMENT vars...])
#
# Registers one CTest test per source file of TARGET, named after the file
# and running `TARGET --gtest_filter=SuiteA.*:SuiteB.*` for the suites the
# file defines (files named in KOVA_TEST_FILES_APART get one test per
# suite). A process per file instead of one per case or per suite: start-up
# (large under the sanitizers) is paid far less often, and CTest still
# spreads the files over the cores. A failure names its case:
# --output-on-failure prints GoogleTest's "[  FAILED  ] Suite.Case" lines
# and the assertion that failed.
#
# The suites are listed after every link (as gtest_discover_tests does), so
# new test files and new suites need no edit here. A suite gets a label when
# the source file that defines it matches the label's regex: LABELS
# "gl=GLWindow" gives every suite of a file mentioning GLWindow label gl.
set(KOVA_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/KovaAddSuites.cmake")

function(kova_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LABELS;ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  # What the listing script needs besides the program, written now (at
  # configure time, so it follows the globbed source list).
  set(config "set(SUITE_SOURCES [==[${ARG_SOURCES}]==])\n")
  string(APPEND config "set(SUITE_ENVIRONMENT [==[${ARG_ENVIRONMENT}]==])\n")
  string(APPEND config "set(SUITE_WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n")
  # Window suites run on an X server of their own; under the sanitizers also
  # through the guard against the leak checker dying on the GL driver's threads.
  set(launcher "[==[${PROJECT_SOURCE_DIR}/tests/own-x-server]==]")
  if(KOVA_SANITIZE)
    string(APPEND launcher " [==[${PROJECT_SOURCE_DIR}/tests/retry-if-leak-checker-dies]==]")
  endif()
  string(APPEND config "set(SUITE_WINDOW_LAUNCHER [=[${launcher}]=])\n")
  # Window test files whose suites run as tests of their own, side by side.
  string(APPEND config "set(SUITE_FILES_APART [==[${KOVA_TEST_FILES_APART}]==])\n")
  # The measured seconds of the long tests, so a fresh clone starts them first.
  string(APPEND config "set(SUITE_SECONDS_FILE [==[${KOVA_TEST_SECONDS_FILE}]==])\n")
  set(names "")
  foreach(rule ${ARG_LABELS})
    string(FIND "${rule}" "=" eq)
    string(SUBSTRING "${rule}" 0 ${eq} name)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${rule}" ${from} -1 regex)
    list(APPEND names ${name})
    string(APPEND config "set(SUITE_LABEL_${name} [==[${regex}]==])\n")
  endforeach()
  string(APPEND config "set(SUITE_LABELS [==[${names}]==])\n")
  file(WRITE "${base}_suites_config.cmake" "${config}")

  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "EXE=$<TARGET_FILE:${target}>" -D "CONFIG=${base}_suites_config.cmake"
            -D "OUT=${base}_suites.cmake" -P "${KOVA_SUITES_SCRIPT}"
    BYPRODUCTS "${base}_suites.cmake"
    VERBATIM)
  # CTest reads this; until the program is built it shows one failing test.
  file(WRITE "${base}_include.cmake"
    "if(EXISTS \"${base}_suites.cmake\")\n"
    "  include(\"${base}_suites.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
