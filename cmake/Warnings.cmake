# The project's one warning set, applied to every target of ours through ravo_warnings().
set(RAVO_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor)
if(RAVO_WARNINGS_AS_ERRORS)
  list(APPEND RAVO_WARNING_FLAGS -Werror)
endif()

function(ravo_warnings target)
  target_compile_options(${target} PRIVATE ${RAVO_WARNING_FLAGS})
endfunction()
