# The tutorial: entering a lesson step with a new bubble.
if(TARGET game_data)
  kova_bench(tutorial_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tutorial.cpp)
  kova_text_definitions(tutorial_bench PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(tutorial_bench game_data)
endif()
