# cmake -DEXE=... -DARGS="a;b" -DDIR=... -DGOLDEN=... [-DEXPECT_RC=n] -P CompareOutput.cmake
# Runs the program in DIR and compares its standard output, then its
# standard error, with the golden file; the exit status must be EXPECT_RC
# (default 0). With -DUPDATE=ON the golden file is rewritten instead.
if(NOT DEFINED EXPECT_RC)
  set(EXPECT_RC 0)
endif()
execute_process(COMMAND "${EXE}" ${ARGS} WORKING_DIRECTORY "${DIR}" OUTPUT_VARIABLE out ERROR_VARIABLE err
                RESULT_VARIABLE rc)
if(NOT rc EQUAL EXPECT_RC)
  message(FATAL_ERROR "${EXE} exited with ${rc}, not ${EXPECT_RC}:\n${err}${out}")
endif()
string(APPEND out "${err}")
if(UPDATE)
  file(WRITE "${GOLDEN}" "${out}")
  return()
endif()
file(READ "${GOLDEN}" golden)
if(NOT out STREQUAL golden)
  message(FATAL_ERROR "output differs from ${GOLDEN}:\n${out}")
endif()
