# The rasteriser against pixman (transformed composites) and SDL's software
# renderer (SDL_RenderGeometry); SDL comes through the kova library.
if(NOT TARGET PkgConfig::PIXMAN)
  pkg_check_modules(PIXMAN REQUIRED IMPORTED_TARGET pixman-1)
endif()
kova_bench(raster SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/raster.cpp LIBS PkgConfig::PIXMAN)
