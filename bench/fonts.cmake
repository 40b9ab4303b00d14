if(NOT TARGET PkgConfig::PIXMAN)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
endif()
if(NOT TARGET PkgConfig::FREETYPE)
  pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
endif()
kova_bench(fonts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fonts.cpp LIBS PkgConfig::PIXMAN PkgConfig::FREETYPE)
# The fonts made by fontgen (shadow, outline and fill layers): the 10-pixel one
# the font tests commit beside them, and the 14-pixel one the test build makes.
kova_text_definitions(fonts PRIVATE
  "KOVA_BENCH_FONT=${CMAKE_SOURCE_DIR}/tests/kova/fonts/fixtures/dejavu10.txt")
if(TARGET kova_test_fonts)
  add_dependencies(fonts kova_test_fonts)
  kova_text_definitions(fonts PRIVATE "KOVA_BENCH_LAYERED_FONT=${CMAKE_BINARY_DIR}/tests/fonts/sans14.txt")
endif()
