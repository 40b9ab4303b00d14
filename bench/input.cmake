kova_bench(input_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/input.cpp)
