kova_bench(resources SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resources.cpp)
