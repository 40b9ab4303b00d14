# The recipe dialog: drawing the largest recipe, opening the recipe index.
if(TARGET game_data)
  kova_bench(recipes SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/recipes.cpp)
  kova_text_definitions(recipes PRIVATE "PELMORRA_BENCH_DATA_DIR=${PELMORRA_DATA_DIR}")
  add_dependencies(recipes game_data)
endif()
