kova_bench(machines SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/machines.cpp)
kova_text_definitions(machines PRIVATE "PELMORRA_PAK=${PELMORRA_PAK}" "PELMORRA_DATA_DIR=${PELMORRA_DATA_DIR}")
add_dependencies(machines game_data)
