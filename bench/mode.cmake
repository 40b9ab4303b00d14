# The Challenge and Relax screen: one update and draw of a frame of each tab.
if(TARGET game_data)
  kova_bench(mode_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mode.cpp)
  kova_text_definitions(mode_bench PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(mode_bench game_data)
endif()
