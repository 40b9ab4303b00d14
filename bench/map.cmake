# The level map: one update and draw of a frame with every stage open.
if(TARGET game_data)
  kova_bench(map_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/map.cpp)
  kova_text_definitions(map_bench PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(map_bench game_data)
endif()
