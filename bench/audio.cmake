# The mixer's cost per second of output: 32 sample voices and one stream.
pkg_check_modules(BENCH_VORBISENC REQUIRED IMPORTED_TARGET vorbisenc vorbis ogg)
kova_bench(audio SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/audio.cpp
  ${CMAKE_SOURCE_DIR}/tests/kova/audio/AudioTestSounds.cpp
  LIBS PkgConfig::BENCH_VORBISENC)
target_include_directories(audio PRIVATE ${CMAKE_SOURCE_DIR}/tests/kova/audio)
