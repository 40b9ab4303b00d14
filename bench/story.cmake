# The story: reading its file, showing a panel, the ending's scene.
if(TARGET game_data)
  kova_bench(story SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/story.cpp)
  kova_text_definitions(story PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(story game_data)
endif()
