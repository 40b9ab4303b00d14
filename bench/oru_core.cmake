find_package(OpenSSL REQUIRED)
kova_bench(oru_core SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/oru_core.cpp LIBS OpenSSL::Crypto)
