find_package(EXPAT REQUIRED)
find_package(pugixml REQUIRED)
kova_bench(xml SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/xml.cpp LIBS EXPAT::EXPAT pugixml::pugixml)
