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
  string(REGEX MATCHALL "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\([ \t\r\n]*[A-Za-z0-9_]+"
         defs "${text}")
  get_filename_component(file_name "${src}" NAME_WE)
  foreach(def ${defs})
    string(REGEX REPLACE ".*\\([ \t\r\n]*" "" suite "${def}")
    list(APPEND labels_of_${suite} ${labels})
    set(file_of_${suite} "${file_name}")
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

# The tests: one per source file, running all the suites the file defines
# in one process: a program's start (large under the sanitizers) is paid once
# per file instead of once per suite, and the window suites of a file share
# one X server and one start of the GL driver. Files named in
# SUITE_FILES_APART keep a test per suite: their suites are long and split so
# that they run side by side.
set(tests "")
foreach(suite ${suites})
  set(labels "")
  set(file "")
  string(REPLACE "/" ";" parts "${suite}")
  foreach(part ${parts})
    list(APPEND labels ${labels_of_${part}})
    if(DEFINED file_of_${part})
      set(file "${file_of_${part}}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES labels)
  set(test "${suite}")
  if(file AND NOT file IN_LIST SUITE_FILES_APART)
    set(test "${file}")
  endif()
  if(NOT DEFINED filter_of_${test})
    list(APPEND tests "${test}")
    set(filter_of_${test} "")
    set(cases_in_${test} 0)
    set(suites_in_${test} 0)
  endif()
  list(APPEND filter_of_${test} "${suite}.*")
  list(APPEND labels_of_test_${test} ${labels})
  math(EXPR cases_in_${test} "${cases_in_${test}} + ${cases_of_${suite}}")
  math(EXPR suites_in_${test} "${suites_in_${test}} + 1")
endforeach()

# Measured seconds of the long tests ("<test> <seconds>" a line): CTest starts
# the costliest first, and one of them started last, when the others are
# done, would leave the other cores idle while it runs alone.
if(SUITE_SECONDS_FILE AND EXISTS "${SUITE_SECONDS_FILE}")
  file(STRINGS "${SUITE_SECONDS_FILE}" measured REGEX "^[^#]")
  foreach(line ${measured})
    if(line MATCHES "^([^ ]+) +([0-9]+)$")
      set(seconds_of_${CMAKE_MATCH_1} ${CMAKE_MATCH_2})
    endif()
  endforeach()
endif()

set(script "")
set(count 0)
foreach(test ${tests})
  set(labels ${labels_of_test_${test}})
  list(REMOVE_DUPLICATES labels)
  string(REPLACE ";" ":" filter "${filter_of_${test}}")
  # Without timings from an earlier run (a fresh clone) CTest starts the
  # costliest first: roughly the number of cases, and a window test costs
  # as much as many.
  set(cost ${cases_in_${test}})
  # A test has the time limit of a suite for each suite it runs. One that
  # opens real windows runs on an X server of its own.
  set(launcher "")
  set(limit "")
  if(suites_in_${test} GREATER 1)
    math(EXPR seconds "${suites_in_${test}} * 300")
    set(limit " TIMEOUT ${seconds}")
  endif()
  if("gl" IN_LIST labels)
    math(EXPR cost "${cost} * 50")
    set(launcher "${SUITE_WINDOW_LAUNCHER} ")
  endif()
  # A measured time outranks the estimate: ten per second, above any count of cases.
  if(DEFINED seconds_of_${test})
    math(EXPR cost "${seconds_of_${test}} * 10 + 1000")
  endif()
  # Each test gets a temporary folder of its own: tests run side by side,
  # and two writing the same file name under one shared folder would race.
  string(REGEX REPLACE "[^A-Za-z0-9_.-]" "_" folder "${test}")
  set(tmp "${SUITE_WORKING_DIR}/tmp/${folder}")
  file(MAKE_DIRECTORY "${tmp}")
  set(environment ${SUITE_ENVIRONMENT} "TEST_TMPDIR=${tmp}/")
  # Not --gtest_brief: a case that crashes the process is named only by its
  # "[ RUN      ]" line.
  string(APPEND script
    "add_test([==[${test}]==] ${launcher}[==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${SUITE_WORKING_DIR}]==]"
    " ENVIRONMENT [==[${environment}]==] LABELS [==[${labels}]==] COST ${cost}${limit})\n")
  math(EXPR count "${count} + 1")
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${EXE} lists no test suite")
endif()
file(WRITE "${OUT}" "${script}")
