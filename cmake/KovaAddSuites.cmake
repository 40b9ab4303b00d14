# Run after a test program is linked (see KovaTestSuites.cmake): lists its
# GoogleTest suites and writes the CTest script that registers one test per
# suite. Arguments: EXE (the program), CONFIG (sources, labels, environment),
# OUT (the script to write).
cmake_minimum_required(VERSION 3.25)
include("${CONFIG}")
file(REMOVE "${OUT}")

execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${SUITE_WORKING_DIR}"
  TIMEOUT 120
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "listing the suites of ${EXE} failed (${result}):\n${listing}\n${errors}")
endif()

# Labels of the suites defined in each source file that matches a label's
# regex. Parameterised and typed suites are listed as Prefix/Suite and
# Suite/N; they are matched by the name in their TEST_P/TYPED_TEST.
foreach(src ${SUITE_SOURCES})
  file(READ "${src}" text)
  set(labels "")
  foreach(label ${SUITE_LABELS})
    if(text MATCHES "${SUITE_LABEL_${label}}")
      list(APPEND labels ${label})
    endif()
  endforeach()
  if(NOT labels)
    continue()
  endif()
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t\r\n]*[A-Za-z0-9_]+"
         defs "${text}")
  foreach(def ${defs})
    string(REGEX REPLACE ".*\\([ \t\r\n]*" "" suite "${def}")
    list(APPEND labels_of_${suite} ${labels})
  endforeach()
endforeach()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
# Suite lines end in a dot (typed suites add "  # TypeParam = ..."); case
# lines are indented; GoogleTest's own banner has spaces in it.
set(suites "")
foreach(line ${lines})
  string(REGEX REPLACE "  +#.*" "" line "${line}")
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_of_${suite} 0)
  elseif(line MATCHES "^  [^ ]" AND suites)
    math(EXPR cases_of_${suite} "${cases_of_${suite}} + 1")
  endif()
endforeach()

set(script "")
set(count 0)
foreach(suite ${suites})
  set(labels "")
  string(REPLACE "/" ";" parts "${suite}")
  foreach(part ${parts})
    list(APPEND labels ${labels_of_${part}})
  endforeach()
  list(REMOVE_DUPLICATES labels)
  # Without timings from an earlier run (a fresh clone) CTest starts the
  # costliest first: roughly the number of cases, and a window test costs
  # as much as many.
  set(cost ${cases_of_${suite}})
  # A suite that opens real windows runs on an X server of its own.
  set(launcher "")
  if("gl" IN_LIST labels)
    math(EXPR cost "${cost} * 50")
    set(launcher "${SUITE_WINDOW_LAUNCHER} ")
  endif()
  # Each suite gets a temporary folder of its own: suites run side by side,
  # and two writing the same file name under one shared folder would race.
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" folder "${suite}")
  set(tmp "${SUITE_WORKING_DIR}/tmp/${folder}")
  file(MAKE_DIRECTORY "${tmp}")
  set(environment ${SUITE_ENVIRONMENT} "TEST_TMPDIR=${tmp}/")
  # Not --gtest_brief: a case that crashes the process is named only by its
  # "[ RUN      ]" line.
  string(APPEND script
    "add_test([==[${suite}]==] ${launcher}[==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${SUITE_WORKING_DIR}]==]"
    " ENVIRONMENT [==[${environment}]==] LABELS [==[${labels}]==] COST ${cost})\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no test suite")
endif()
file(WRITE "${OUT}" "${script}")
