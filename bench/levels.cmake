kova_bench(levels SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/levels.cpp LIBS xmltwin_lib)
