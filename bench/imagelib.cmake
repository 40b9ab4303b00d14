kova_bench(imagelib SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/imagelib.cpp)
