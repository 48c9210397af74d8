# Makes a thesaurus from a text source with `ravo run`, which runs its command lines on one open
# thesaurus.
#
# cmake -DRAVO=path/to/ravo -DSOURCE=commands.txt -DOUTPUT=sample.the -P MakeSample.cmake
#
# SOURCE is a script of `ravo run`: one ravo command a line without its FILE (see
# sample-thesaurus.txt for the quoting rules). It runs in SOURCE's folder, so `add` reads the
# stoplist.txt kept there.
#
# A line that fails stops the run with its line and its message; no OUTPUT is left behind then,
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

file(REMOVE "${OUTPUT}" "${partial}")
file(MAKE_DIRECTORY "${output_dir}")
execute_process(COMMAND "${RAVO}" run "${partial}" "${SOURCE}"
                WORKING_DIRECTORY "${source_dir}"
                INPUT_FILE /dev/null
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  file(REMOVE "${partial}")
  message(FATAL_ERROR "${SOURCE}: ravo run failed (${status}):\n${err}${out}")
endif()
if(NOT EXISTS "${partial}")
  message(FATAL_ERROR "${SOURCE}: no command made a thesaurus")
endif()
file(RENAME "${partial}" "${OUTPUT}")
