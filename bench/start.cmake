# The game's start on the data set the build makes, headless.
if(TARGET game_data)
  kova_bench(start SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/start.cpp)
  kova_text_definitions(start PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(start game_data)
endif()
