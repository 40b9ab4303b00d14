# Run under xvfb-run -a -s "-screen 0 1920x1080x24 +extension GLX": it needs an OpenGL window.
kova_bench(render SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/render.cpp)
