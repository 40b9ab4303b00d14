pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
kova_bench(gfx SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/gfx.cpp LIBS PkgConfig::PIXMAN)
