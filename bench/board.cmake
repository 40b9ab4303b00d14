kova_bench(board_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/board.cpp)
