pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
kova_bench(native SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/native.cpp LIBS PkgConfig::PIXMAN)
