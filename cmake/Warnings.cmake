# The project's one warning set, applied to every target of ours through ravo_warnings().
set(RAVO_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor)
# GCC 12 reports -Wrestrict inside std::string's own copying at -O2 where no overlap can occur
# (its bug 105651); the report is about the library, not about our code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND RAVO_WARNING_FLAGS -Wno-restrict)
endif()
if(RAVO_WARNINGS_AS_ERRORS)
  list(APPEND RAVO_WARNING_FLAGS -Werror)
endif()

function(ravo_warnings target)
  target_compile_options(${target} PRIVATE ${RAVO_WARNING_FLAGS})
endfunction()
