# The end-level screen: a frame of the badge step.
if(TARGET game_data)
  kova_bench(endlevel SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/endlevel.cpp)
  kova_text_definitions(endlevel PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(endlevel game_data)
endif()
