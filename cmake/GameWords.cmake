# cmake -DROOT=<source folder> -P GameWords.cmake
# The game calls its dishes by its own words: a bun with a patty is a
# sandwich. Fails naming every file and line of the sources, data, tests and
# documents that call one by another word.
set(other_words "[Bb][Uu][Rr][Gg][Ee][Rr]")
file(GLOB_RECURSE files LIST_DIRECTORIES false
     "${ROOT}/game/*" "${ROOT}/tools/*" "${ROOT}/data/*" "${ROOT}/tests/*" "${ROOT}/docs/*.md" "${ROOT}/docs/*.txt"
     "${ROOT}/README.md")
set(found "")
foreach(file IN LISTS files)
  if(file MATCHES "\\.(png|ogg|wav|bin|pak)$" OR file MATCHES "/fuzz/corpus/")
    continue()
  endif()
  file(STRINGS "${file}" lines REGEX "${other_words}")
  foreach(line IN LISTS lines)
    file(RELATIVE_PATH name "${ROOT}" "${file}")
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "the game's word is sandwich:${found}")
endif()
