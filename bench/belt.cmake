kova_bench(belt SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/belt.cpp)
kova_text_definitions(belt PRIVATE "PELMORRA_DATA_DIR=${PELMORRA_DATA_DIR}")
add_dependencies(belt game_data)
