# The begin-level screen: a frame of the choice page, the customer introduction's sizing.
if(TARGET game_data)
  kova_bench(beginlevel SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/beginlevel.cpp)
  kova_text_definitions(beginlevel PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(beginlevel game_data)
endif()
