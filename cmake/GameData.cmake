# The game's data set, made at build time from data/resource_table.tsv and the
# hand-written XML of data/, staged in ${PELMORRA_DATA_DIR} and packed into
# Pelmorra2.pak in the game's working folder (build/game, where run-game
# starts it). Each file has its own rule whose command line carries its
# recipe, so editing one row of the table remakes only that file.

set(PELMORRA_DATA_DIR "${CMAKE_BINARY_DIR}/data" CACHE INTERNAL "staged game data")
set(PELMORRA_PAK "${CMAKE_BINARY_DIR}/game/Pelmorra2.pak" CACHE INTERNAL "the game's pak")
set(PELMORRA_TABLE "${CMAKE_SOURCE_DIR}/data/resource_table.tsv")
set(PELMORRA_FONT_DIR "/usr/share/fonts/truetype/dejavu")
set(PELMORRA_SONGS loading music1 music2 music3 music4 music5 music6)
set_property(DIRECTORY "${CMAKE_SOURCE_DIR}" APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PELMORRA_TABLE}")
set(PELMORRA_DATA_LIST "${CMAKE_BINARY_DIR}/data-files.txt" CACHE INTERNAL "relative paths of the staged data")

# The same data set made by another build of this checkout: copied, not made
# again (the sanitizer build's tools would take minutes to draw, compose and
# pack the same bytes).
if(KOVA_DATA_FROM)
  include(GameDataCopy)
  return()
endif()

# Every staged file: relative paths (the pak's list) and their absolute outputs.
set(data_files "")
set(data_outputs "")

function(data_error line why)
  message(FATAL_ERROR "data/resource_table.tsv:${line}: ${why}")
endfunction()

# Reads "key=value" words into recipe_<key> in the caller; only the given keys are allowed.
macro(read_recipe line recipe allowed)
  set(allowed_keys "${allowed}")
  foreach(key ${allowed_keys})
    unset(recipe_${key})
  endforeach()
  string(REPLACE " " ";" words "${recipe}")
  foreach(word ${words})
    if(NOT word MATCHES "^([a-z]+)=(.+)$")
      data_error(${line} "recipe word without key=value: '${word}'")
    endif()
    if(NOT CMAKE_MATCH_1 IN_LIST allowed_keys)
      data_error(${line} "unknown recipe key '${CMAKE_MATCH_1}'")
    endif()
    set(recipe_${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
  endforeach()
endmacro()

function(font_rule line id path recipe)
  read_recipe(${line} "${recipe}" "font;size;outline;shadow")
  if(NOT EXISTS "${PELMORRA_FONT_DIR}/${recipe_font}.ttf" OR NOT recipe_size MATCHES "^[0-9]+$")
    data_error(${line} "${id}: font=<DejaVu face> and size=<pixels> needed (face ${recipe_font})")
  endif()
  if(NOT path MATCHES "^(.*)/([A-Za-z0-9_]+)\\.txt$")
    data_error(${line} "${id}: a font file is <folder>/<name>.txt")
  endif()
  set(folder "${PELMORRA_DATA_DIR}/${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_2}")
  set(args --font "${PELMORRA_FONT_DIR}/${recipe_font}.ttf" --size ${recipe_size} --first 32 --last 255)
  if(DEFINED recipe_outline)
    list(APPEND args --outline ${recipe_outline})
  endif()
  if(DEFINED recipe_shadow)
    list(APPEND args --shadow ${recipe_shadow})
  endif()
  add_custom_command(OUTPUT "${folder}/${name}.txt" "${folder}/${name}.png"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${folder}"
    COMMAND fontgen ${args} --out "${folder}" --name ${name}
    DEPENDS fontgen VERBATIM)
  string(REGEX REPLACE "\\.txt$" ".png" picture "${path}")
  set(data_files ${data_files} "${path}" "${picture}" PARENT_SCOPE)
  set(data_outputs ${data_outputs} "${folder}/${name}.txt" "${folder}/${name}.png" PARENT_SCOPE)
endfunction()

function(sound_rule line id path recipe)
  if(NOT path MATCHES "\\.ogg$" OR NOT recipe MATCHES "^synth=")
    data_error(${line} "${id}: a sound is an .ogg file with a synth=<kind> recipe")
  endif()
  add_custom_command(OUTPUT "${PELMORRA_DATA_DIR}/${path}"
    COMMAND audiogen sound --name ${id} --line ${line} --recipe "${recipe}" --out "${PELMORRA_DATA_DIR}/${path}"
    DEPENDS audiogen VERBATIM)
  set(data_files ${data_files} "${path}" PARENT_SCOPE)
  set(data_outputs ${data_outputs} "${PELMORRA_DATA_DIR}/${path}" PARENT_SCOPE)
endfunction()

# The table, row by row (line numbers kept for messages).
file(READ "${PELMORRA_TABLE}" table_text)
if(table_text MATCHES "[;\\[\\]\\\\]")
  message(FATAL_ERROR "data/resource_table.tsv: ';', '[', ']' and '\\' are not allowed in the table")
endif()
string(REGEX MATCHALL "[^\n]*\n" table_lines "${table_text}")
set(line_number 0)
foreach(table_line ${table_lines})
  math(EXPR line_number "${line_number} + 1")
  string(STRIP "${table_line}" table_line)
  if(table_line STREQUAL "" OR table_line MATCHES "^#")
    continue()
  endif()
  string(REPLACE "\t" ";" fields "${table_line}")
  list(LENGTH fields field_count)
  if(field_count LESS 5)
    continue() # no recipe yet: the manifest declares a placeholder, the checker reports it
  endif()
  list(GET fields 0 row_id)
  list(GET fields 2 row_kind)
  list(GET fields 3 row_path)
  list(GET fields 4 row_recipe)
  if(row_kind STREQUAL "font" AND NOT row_path MATCHES "^!ref:")
    font_rule(${line_number} ${row_id} "${row_path}" "${row_recipe}")
  elseif(row_kind STREQUAL "sound")
    sound_rule(${line_number} ${row_id} "${row_path}" "${row_recipe}")
  endif()
endforeach()

# Music: the loading loop and the playlist songs, composed by audiogen.
foreach(song ${PELMORRA_SONGS})
  set(out "${PELMORRA_DATA_DIR}/music/${song}.ogg")
  add_custom_command(OUTPUT "${out}" COMMAND audiogen song ${song} "${out}" DEPENDS audiogen VERBATIM)
  list(APPEND data_files "music/${song}.ogg")
  list(APPEND data_outputs "${out}")
endforeach()

# The manifest.
set(manifest "${PELMORRA_DATA_DIR}/properties/resources.xml")
add_custom_command(OUTPUT "${manifest}"
  COMMAND manifestgen "${PELMORRA_TABLE}" "${manifest}"
  DEPENDS manifestgen "${PELMORRA_TABLE}" VERBATIM)
list(APPEND data_files "properties/resources.xml")
list(APPEND data_outputs "${manifest}")

# Hand-written data: every file below data/ but the table and notes, copied as it is.
file(GLOB_RECURSE hand_files CONFIGURE_DEPENDS RELATIVE "${CMAKE_SOURCE_DIR}/data" "${CMAKE_SOURCE_DIR}/data/*")
foreach(rel ${hand_files})
  if(rel STREQUAL "resource_table.tsv" OR rel MATCHES "\\.md$" OR rel MATCHES "\\.in\\.xml$"
     OR rel MATCHES "^splines/")
    continue()
  endif()
  add_custom_command(OUTPUT "${PELMORRA_DATA_DIR}/${rel}"
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/data/${rel}" "${PELMORRA_DATA_DIR}/${rel}"
    DEPENDS "${CMAKE_SOURCE_DIR}/data/${rel}" VERBATIM)
  list(APPEND data_files "${rel}")
  list(APPEND data_outputs "${PELMORRA_DATA_DIR}/${rel}")
endforeach()

# Belt paths: each data/splines/<name>.txt of control points becomes the
# spline file levels/<name>.spl that the kitchen layouts name.
file(GLOB spline_texts CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/splines/*.txt")
foreach(text ${spline_texts})
  get_filename_component(name "${text}" NAME_WE)
  set(out "${PELMORRA_DATA_DIR}/levels/${name}.spl")
  add_custom_command(OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${PELMORRA_DATA_DIR}/levels"
    COMMAND mkspline "${text}" "${out}"
    DEPENDS mkspline "${text}" VERBATIM)
  list(APPEND data_files "levels/${name}.spl")
  list(APPEND data_outputs "${out}")
endforeach()

# Item coordinates: the pictures' offsets from the table merged with the
# hand-written data/levels/Coords.in.xml, checked by the game's own reader.
set(coords_out "${PELMORRA_DATA_DIR}/levels/Coords.xml")
add_custom_command(OUTPUT "${coords_out}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${PELMORRA_DATA_DIR}/levels"
  COMMAND coordsgen "${PELMORRA_TABLE}" "${CMAKE_SOURCE_DIR}/data/levels/Coords.in.xml" "${coords_out}"
  DEPENDS coordsgen "${PELMORRA_TABLE}" "${CMAKE_SOURCE_DIR}/data/levels/Coords.in.xml" VERBATIM)
list(APPEND data_files "levels/Coords.xml")
list(APPEND data_outputs "${coords_out}")

# Pictures: tools/artgen draws every picture row in one step and lists them.
if(TARGET game_pictures)
  list(APPEND data_files ${PELMORRA_ART_FILES})
  list(APPEND data_outputs "${PELMORRA_ART_STAMP}")
endif()

# Help pictures: composed by tools/helppages from the game's own art, as the
# game draws it, once every other file of the data folder is made.
if(TARGET helppages)
  set(help_outputs "")
  foreach(page RANGE 1 10)
    list(APPEND data_files "images/help/page${page}.png")
    list(APPEND help_outputs "${PELMORRA_DATA_DIR}/images/help/page${page}.png")
  endforeach()
  add_custom_command(OUTPUT ${help_outputs}
    COMMAND ${CMAKE_COMMAND} -E env "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
            $<TARGET_FILE:helppages> "${PELMORRA_DATA_DIR}" "${PELMORRA_DATA_DIR}/images/help"
    DEPENDS helppages ${data_outputs}
    COMMENT "Composing the help pictures" VERBATIM)
  list(APPEND data_outputs ${help_outputs})
endif()

# The pak: exactly the listed files, entry times made from their bytes, so
# the same data always packs to the same bytes.
list(SORT data_files)
string(REPLACE ";" "\n" data_list "${data_files}")
file(WRITE "${PELMORRA_DATA_LIST}.in" "${data_list}\n")
configure_file("${PELMORRA_DATA_LIST}.in" "${PELMORRA_DATA_LIST}" COPYONLY)
add_custom_command(OUTPUT "${PELMORRA_PAK}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/game"
  COMMAND pakpack build "${PELMORRA_DATA_DIR}" "${PELMORRA_PAK}" --list "${PELMORRA_DATA_LIST}" --content-times
  DEPENDS pakpack ${data_outputs} "${PELMORRA_DATA_LIST}" VERBATIM)
add_custom_target(game_data ALL DEPENDS "${PELMORRA_PAK}")
if(TARGET game_pictures)
  add_dependencies(game_data game_pictures)
endif()

# For the person who judges the sounds: each song's and sound's length,
# loudness, peak, first sound, stereo correlation and (songs) sections, and one
# reel of the songs' beginnings and endings and every sound in id order.
add_custom_target(sound_report
  COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/sound_report"
  COMMAND datacheck report "${PELMORRA_TABLE}" "${PELMORRA_DATA_DIR}"
          "${CMAKE_BINARY_DIR}/sound_report/sounds.txt" "${CMAKE_BINARY_DIR}/sound_report/reel.ogg"
  DEPENDS game_data
  COMMENT "Writing the sound report and listening reel to ${CMAKE_BINARY_DIR}/sound_report" VERBATIM)
