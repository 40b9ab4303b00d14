kova_bench(kitchen_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kitchen.cpp)
kova_text_definitions(kitchen_bench PRIVATE "PELMORRA_DATA_DIR=${PELMORRA_DATA_DIR}")
add_dependencies(kitchen_bench game_data)
