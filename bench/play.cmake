# The board harness it plays in comes with the tests and uses GoogleTest's assertions.
find_package(GTest REQUIRED)
kova_bench(play_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/play.cpp LIBS GTest::gtest)
kova_text_definitions(play_bench PRIVATE "PELMORRA_PAK=${PELMORRA_PAK}" "PELMORRA_DATA_DIR=${PELMORRA_DATA_DIR}"
                                          "KOVA_TEST_DIR=${PROJECT_SOURCE_DIR}/tests")
add_dependencies(play_bench game_data)
