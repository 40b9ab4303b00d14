# Whole levels of the game file simulated without drawing, on the board harness
# that comes with the tests (it uses GoogleTest's assertions).
if(TARGET game_data)
  find_package(GTest REQUIRED)
  kova_bench(level_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/level.cpp LIBS GTest::gtest)
  kova_text_definitions(level_bench PRIVATE "PELMORRA_PAK=${PELMORRA_PAK}" "PELMORRA_DATA_DIR=${PELMORRA_DATA_DIR}"
                                                 "KOVA_TEST_DIR=${PROJECT_SOURCE_DIR}/tests")
  add_dependencies(level_bench game_data)
endif()
