# Installs a build into a scratch prefix and checks that the installed programs find their files.
#
# cmake -DBUILD=build-dir -DPREFIX=scratch-prefix [-DREADELF=path] [-DUPDATE_MIME_DATABASE=path]
#       -P CheckInstall.cmake
#
# The installed `ravo` runs in an empty working folder, so the word lists it uses can only come
# from the installed share/ravo32/.
cmake_minimum_required(VERSION 3.22)

foreach(parameter BUILD PREFIX)
  if(NOT DEFINED ${parameter})
    message(FATAL_ERROR "CheckInstall.cmake needs -D${parameter}=...")
  endif()
endforeach()

set(failures "")
macro(fail text)
  string(APPEND failures "\n  ${text}")
endmacro()

# Runs a command; its status, output and errors go to `${name}_status`, `${name}_out`, `${name}_err`.
function(run name)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${work}" INPUT_FILE /dev/null
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${name}_status "${status}" PARENT_SCOPE)
  set(${name}_out "${out}" PARENT_SCOPE)
  set(${name}_err "${err}" PARENT_SCOPE)
endfunction()

# Runs the installed ravo; a failure is recorded, and its output is left in `${name}_out`.
macro(ravo name)
  run(${name} "${PREFIX}/bin/ravo" ${ARGN})
  if(NOT ${name}_status EQUAL 0)
    fail("ravo ${ARGN}: failed (${${name}_status}): ${${name}_err}")
  endif()
endmacro()

macro(expect_output name expected)
  if(NOT "${${name}_out}" STREQUAL "${expected}")
    fail("${name}: expected [${expected}], got [${${name}_out}]")
  endif()
endmacro()

file(REMOVE_RECURSE "${PREFIX}")
set(work "${PREFIX}/work")
file(MAKE_DIRECTORY "${work}")

run(install "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}")
if(NOT install_status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${install_status}):\n${install_out}${install_err}")
endif()

set(shared "${PREFIX}/share")
foreach(file bin/ravo bin/ravo32
             share/ravo32/template.the share/ravo32/ravo32.htm
             share/ravo32/stoplist.txt share/ravo32/suffixes.txt share/ravo32/vocload.dtd
             share/applications/ravo32.desktop
             share/icons/hicolor/scalable/apps/ravo32.svg
             share/mime/packages/ravo32-thesaurus.xml)
  if(NOT EXISTS "${PREFIX}/${file}")
    fail("not installed: ${file}")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "The installed layout is incomplete:${failures}")
endif()

# A program that still searched the build tree for libraries would work here and nowhere else.
if(READELF)
  foreach(program ravo ravo32)
    run(dynamic "${READELF}" -d "${PREFIX}/bin/${program}")
    string(FIND "${dynamic_out}" "${BUILD}" place)
    if(NOT place EQUAL -1)
      fail("bin/${program} has a run-time search path into the build tree")
    endif()
  endforeach()
endif()

# The template opens, holds settings and no terms.
set(template "${shared}/ravo32/template.the")
ravo(linktypes linktypes "${template}")
foreach(mnemonic SN USE UF BT NT RT KW)
  if(NOT linktypes_out MATCHES "\t${mnemonic}\t")
    fail("the template has no linktype ${mnemonic}: ${linktypes_out}")
  endif()
endforeach()
ravo(template_terms terms "${template}" --all)
expect_output(template_terms "")
ravo(formats format "${template}" list)
if(formats_out STREQUAL "")
  fail("the template has no report format")
endif()

# A thesaurus made from the template, as File > New makes it: its reciprocals mirror a link, and
# the keyword entries of a multiword term leave out the words of the installed stop list.
file(COPY_FILE "${template}" "${work}/new.the")
ravo(add add "${work}/new.the" tea "green tea" "history of tea")
ravo(link link "${work}/new.the" BT "GREEN TEA" TEA)
ravo(terms terms "${work}/new.the" --all)
expect_output(terms "GREEN TEA\nHISTORY OF TEA\nTEA\nTEA*\n")
ravo(reciprocal show "${work}/new.the" TEA)
expect_output(reciprocal "NT\tGREEN TEA\n")

# The file type is one that the desktop's MIME database accepts, with its pattern.
if(UPDATE_MIME_DATABASE)
  run(mime "${UPDATE_MIME_DATABASE}" "${shared}/mime")
  file(STRINGS "${shared}/mime/globs2" globs REGEX "x-ravo32-thesaurus")
  if(NOT mime_status EQUAL 0 OR NOT globs MATCHES ":application/x-ravo32-thesaurus:\\*\\.the$")
    fail("the MIME package gives no *.the pattern (${mime_status}): ${mime_err}${globs}")
  endif()
endif()

if(failures)
  message(FATAL_ERROR "The installed programs do not work from ${PREFIX}:${failures}")
endif()
