# Makes a thesaurus from a text source by running `ravo` once for each of its command lines.
#
# cmake -DRAVO=path/to/ravo -DSOURCE=commands.txt -DOUTPUT=sample.the -P MakeSample.cmake
#
# Each line of SOURCE holds one ravo command without its FILE: the first word is the command and
# OUTPUT is put after it, so `link BT "GREEN TEA" TEA` runs `ravo link OUTPUT BT "GREEN TEA" TEA`.
# Words are separated by spaces or tabs; double quotes group blanks into a word, `""` alone is an
# empty word and, inside quotes, two double quotes stand for one. Nothing else is special. Lines
# whose first non-blank character is # are comments; blank lines are skipped. The commands run in
# SOURCE's folder, so `add` reads the stoplist.txt kept there.
#
# A command that fails stops the run with its line and its messages; no OUTPUT is left behind then,
# and a successful run replaces OUTPUT only at its end.
cmake_minimum_required(VERSION 3.22)

foreach(parameter RAVO SOURCE OUTPUT)
  if(NOT DEFINED ${parameter})
    message(FATAL_ERROR "MakeSample.cmake needs -D${parameter}=...")
  endif()
endforeach()

get_filename_component(source_dir "${SOURCE}" DIRECTORY)
get_filename_component(output_dir "${OUTPUT}" DIRECTORY)
get_filename_component(output_name "${OUTPUT}" NAME_WE)
set(partial "${output_dir}/${output_name}-partial.the")

# The closing mark of the bracket arguments below; a word holding it could end its argument early.
set(bracket_close "]==]")

# Appends `word` to the variable `code` as one bracket argument, which CMake passes on as it
# stands: no variable references, list separators or escapes inside.
macro(append_word)
  string(FIND "${word}" "${bracket_close}" mark)
  if(NOT mark EQUAL -1)
    message(FATAL_ERROR "${SOURCE}:${line_number}: a word must not contain ${bracket_close}")
  endif()
  string(APPEND code " [==[${word}]==]")
  math(EXPR word_count "${word_count} + 1")
  if(word_count EQUAL 1)
    string(APPEND code " [==[${partial}]==]")
  endif()
endmacro()

# Splits `line` into words by the quoting rule above, as bracket arguments in `code`; the output
# file follows the first word.
function(line_arguments line line_number out_code)
  set(code "")
  set(word "")
  set(word_count 0)
  set(in_word FALSE)
  set(quoted FALSE)
  string(LENGTH "${line}" length)
  set(index 0)
  while(index LESS length)
    string(SUBSTRING "${line}" ${index} 1 char)
    math(EXPR index "${index} + 1")
    if(quoted)
      if(char STREQUAL "\"")
        string(SUBSTRING "${line}" ${index} 1 next)
        if(next STREQUAL "\"")
          string(APPEND word "\"")
          math(EXPR index "${index} + 1")
        else()
          set(quoted FALSE)
        endif()
      else()
        string(APPEND word "${char}")
      endif()
    elseif(char STREQUAL " " OR char STREQUAL "\t")
      if(in_word)
        append_word()
        set(word "")
        set(in_word FALSE)
      endif()
    else()
      set(in_word TRUE)
      if(char STREQUAL "\"")
        set(quoted TRUE)
      else()
        string(APPEND word "${char}")
      endif()
    endif()
  endwhile()
  if(quoted)
    message(FATAL_ERROR "${SOURCE}:${line_number}: a double quote is not closed")
  endif()
  if(in_word)
    append_word()
  endif()
  set(${out_code} "${code}" PARENT_SCOPE)
endfunction()

# Runs the command of one source line; on failure removes the partial file and stops.
function(run_line line line_number)
  line_arguments("${line}" ${line_number} arguments)
  cmake_language(EVAL CODE "
    execute_process(COMMAND [==[${RAVO}]==] ${arguments}
                    WORKING_DIRECTORY [==[${source_dir}]==]
                    INPUT_FILE /dev/null
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)")
  if(NOT status EQUAL 0)
    file(REMOVE "${partial}")
    message(FATAL_ERROR "${SOURCE}:${line_number}: ravo ${line}\n"
                        "failed (${status}):\n${err}${out}")
  endif()
endfunction()

file(REMOVE "${OUTPUT}" "${partial}")
file(MAKE_DIRECTORY "${output_dir}")
file(READ "${SOURCE}" text)
set(line_number 0)
while(NOT text STREQUAL "")
  string(FIND "${text}" "\n" end)
  if(end EQUAL -1)
    set(line "${text}")
    set(text "")
  else()
    string(SUBSTRING "${text}" 0 ${end} line)
    math(EXPR rest "${end} + 1")
    string(SUBSTRING "${text}" ${rest} -1 text)
  endif()
  math(EXPR line_number "${line_number} + 1")
  string(REGEX REPLACE "\r$" "" line "${line}")
  string(STRIP "${line}" stripped)
  if(stripped STREQUAL "" OR stripped MATCHES "^#")
    continue()
  endif()
  run_line("${stripped}" ${line_number})
endwhile()

if(NOT EXISTS "${partial}")
  message(FATAL_ERROR "${SOURCE}: no command made a thesaurus")
endif()
file(RENAME "${partial}" "${OUTPUT}")
