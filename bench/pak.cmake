kova_bench(pak SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/pak.cpp)
