kova_bench(loader_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/loader.cpp)
kova_text_definitions(loader_bench PRIVATE "PELMORRA_DATA_DIR=${PELMORRA_DATA_DIR}")
add_dependencies(loader_bench game_data)
