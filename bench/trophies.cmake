kova_bench(trophies SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/trophies.cpp ${PROJECT_SOURCE_DIR}/tools/itemsheet/ItemPictures.cpp
           LIBS datatable)
kova_text_definitions(trophies PRIVATE "KOVA_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "PELMORRA_DATA_DIR=${PELMORRA_DATA_DIR}")
