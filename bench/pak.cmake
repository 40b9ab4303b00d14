kova_bench(pak SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pak.cpp)
# The game's own compressed entries are timed from the pak and data folder
# this build makes (KOVA_BENCH_GAME_PAK / KOVA_BENCH_GAME_DATA at run time
# name others).
kova_text_definitions(pak PRIVATE "KOVA_BENCH_GAME_PAK=${PELMORRA_PAK}"
                                       "KOVA_BENCH_GAME_DATA=${PELMORRA_DATA_DIR}")
if(TARGET game_data)
  add_dependencies(pak game_data)
endif()
