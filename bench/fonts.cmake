kova_bench(fonts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fonts.cpp)
# The font made by fontgen that the font tests commit beside them.
target_compile_definitions(fonts PRIVATE
  KOVA_BENCH_FONT="${CMAKE_SOURCE_DIR}/tests/kova/fonts/fixtures/dejavu10.txt")
