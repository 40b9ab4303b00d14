kova_bench(items SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/items.cpp LIBS coordsgen_lib)
kova_text_definitions(items PRIVATE "KOVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
