# The credits roll: building it from the string table, one frame of it.
if(TARGET game_data)
  kova_bench(credits SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/credits.cpp)
  kova_text_definitions(credits PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(credits game_data)
endif()
