kova_bench(play_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/play.cpp LIBS GTest::gtest)
target_compile_definitions(play_bench PRIVATE PELMORRA_PAK="${PELMORRA_PAK}" PELMORRA_DATA_DIR="${PELMORRA_DATA_DIR}")
add_dependencies(play_bench game_data)
