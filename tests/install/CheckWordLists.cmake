# Checks that every entry of the shipped word lists can take effect.
#
# cmake -DSTOPLIST=stoplist.txt -DSUFFIXES=suffixes.txt -P CheckWordLists.cmake
#
# Words are compared after upper-casing and splitting at every byte that is not A-Z or 0-9, so an
# entry with any other byte never matches. Suffixes are tried in file order and the first that a
# word ends with is removed, so a suffix placed after one it ends with (S before IES) never is.
cmake_minimum_required(VERSION 3.22)

set(failures "")

# The non-empty lines of `path`, with any CR of a CR LF line end removed, into `out`.
function(read_entries path out)
  file(STRINGS "${path}" lines)
  set(entries "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "\r$" "" line "${line}")
    if(NOT line STREQUAL "")
      list(APPEND entries "${line}")
    endif()
  endforeach()
  set(${out} "${entries}" PARENT_SCOPE)
endfunction()

foreach(list STOPLIST SUFFIXES)
  read_entries("${${list}}" entries)
  if(NOT entries)
    string(APPEND failures "\n  ${${list}}: no entries")
  endif()
  set(seen "")
  foreach(entry IN LISTS entries)
    if(NOT entry MATCHES "^[A-Z0-9]+$")
      string(APPEND failures "\n  ${${list}}: \"${entry}\" can never match an upper-case word")
    endif()
    if(entry IN_LIST seen)
      string(APPEND failures "\n  ${${list}}: \"${entry}\" is listed twice")
    endif()
    list(APPEND seen "${entry}")
  endforeach()
endforeach()

read_entries("${SUFFIXES}" suffixes)
set(earlier "")
foreach(suffix IN LISTS suffixes)
  foreach(tried IN LISTS earlier)
    string(LENGTH "${suffix}" length)
    string(LENGTH "${tried}" tried_length)
    if(tried_length LESS length)
      math(EXPR start "${length} - ${tried_length}")
      string(SUBSTRING "${suffix}" ${start} -1 ending)
      if(ending STREQUAL tried)
        string(APPEND failures "\n  ${SUFFIXES}: ${suffix} is never removed, ${tried} before it is")
      endif()
    endif()
  endforeach()
  list(APPEND earlier "${suffix}")
endforeach()

if(failures)
  message(FATAL_ERROR "The word lists have entries that never take effect:${failures}")
endif()
