# The returning player bench/idle.sh starts the real game with (not a
# benchmark program itself: the script measures the game).
add_executable(idle_player ${CMAKE_CURRENT_SOURCE_DIR}/idle.cpp)
target_link_libraries(idle_player PRIVATE pelmorra kova oru)
