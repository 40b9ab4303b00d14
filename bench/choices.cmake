kova_bench(choices SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/choices.cpp)
target_compile_definitions(choices PRIVATE KOVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
