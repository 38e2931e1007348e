# What tools/game-includes.cmake and tools/engine-includes.cmake share: the repository they
# read (-DSOURCE=DIR, made absolute) and one line of a folder graph in docs/ARCHITECTURE.md.
if(NOT SOURCE)
  message(FATAL_ERROR "give the repository with -DSOURCE=DIR")
endif()
get_filename_component(SOURCE "${SOURCE}" ABSOLUTE)

# One line of a graph: the folder's name padded to `width`
# columns and `lead`, then the folders it includes, sorted, joined by `separator`, or `none`
# when there are none.
function(folder_line out name width lead deps separator none)
  set(line "${name}")
  string(LENGTH "${name}" length)
  foreach(i RANGE ${length} ${width})
    string(APPEND line " ")
  endforeach()
  string(APPEND line "${lead}")
  if(deps)
    list(REMOVE_DUPLICATES deps)
    list(SORT deps)
    list(JOIN deps "${separator}" joined)
    string(APPEND line "${joined}")
  else()
    string(APPEND line "${none}")
  endif()
  set(${out} "${line}" PARENT_SCOPE)
endfunction()
