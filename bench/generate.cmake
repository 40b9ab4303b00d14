kova_bench(generate SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/generate.cpp)
