kova_bench(dishes SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dishes.cpp)
