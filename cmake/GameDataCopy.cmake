# The game's data set copied from the build folder ${KOVA_DATA_FROM} (a build
# of this same checkout, made first) instead of made here: the staged files
# its list names, the list and the pak. Included by cmake/GameData.cmake;
# as a script (-P) it does the copy.

if(CMAKE_SCRIPT_MODE_FILE)
  # Script mode: FROM, DATA_DIR, PAK and LIST given with -D.
  file(STRINGS "${FROM}/data-files.txt" files)
  foreach(rel ${files})
    get_filename_component(folder "${DATA_DIR}/${rel}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${FROM}/data/${rel}" "${DATA_DIR}/${rel}" ONLY_IF_DIFFERENT)
  endforeach()
  get_filename_component(folder "${PAK}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(COPY_FILE "${FROM}/data-files.txt" "${LIST}" ONLY_IF_DIFFERENT)
  file(COPY_FILE "${FROM}/game/Pelmorra2.pak" "${PAK}")
  return()
endif()

# Data from a build of another checkout would not match this one's code.
get_filename_component(from "${KOVA_DATA_FROM}" ABSOLUTE)
set(from_source "")
if(EXISTS "${from}/CMakeCache.txt")
  file(STRINGS "${from}/CMakeCache.txt" from_source REGEX "^CMAKE_HOME_DIRECTORY:INTERNAL=")
endif()
if(NOT from_source STREQUAL "CMAKE_HOME_DIRECTORY:INTERNAL=${CMAKE_SOURCE_DIR}")
  message(FATAL_ERROR "KOVA_DATA_FROM=${KOVA_DATA_FROM} is not a build folder of ${CMAKE_SOURCE_DIR}")
endif()
if(from STREQUAL CMAKE_BINARY_DIR)
  message(FATAL_ERROR "KOVA_DATA_FROM names this build folder itself")
endif()

# The other build's pak changes whenever any file of its data set does.
add_custom_command(OUTPUT "${PELMORRA_PAK}" "${PELMORRA_DATA_LIST}"
  COMMAND ${CMAKE_COMMAND} -D "FROM=${from}" -D "DATA_DIR=${PELMORRA_DATA_DIR}" -D "PAK=${PELMORRA_PAK}"
          -D "LIST=${PELMORRA_DATA_LIST}" -P "${CMAKE_CURRENT_LIST_DIR}/GameDataCopy.cmake"
  DEPENDS "${from}/game/Pelmorra2.pak" "${from}/data-files.txt" "${CMAKE_CURRENT_LIST_DIR}/GameDataCopy.cmake"
  COMMENT "Copying the game data set from ${from}" VERBATIM)
add_custom_target(game_data ALL DEPENDS "${PELMORRA_PAK}")
