kova_bench(choices SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/choices.cpp)
kova_text_definitions(choices PRIVATE "KOVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
