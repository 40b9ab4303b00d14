# The hall of fame: its screen on tab 0 and loading a long high-score file.
if(TARGET game_data)
  kova_bench(fame SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fame.cpp)
  kova_text_definitions(fame PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(fame game_data)
endif()
