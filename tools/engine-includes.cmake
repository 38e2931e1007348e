# Which engine folders include which, read from the #include lines of engine/.
#   cmake -DSOURCE=. -P tools/engine-includes.cmake              prints the block
#   cmake -DSOURCE=. -DCHECK=ON -P tools/engine-includes.cmake   fails when docs/ARCHITECTURE.md
#                                                                shows another block
# The block under "What each engine folder may include" is the rule a change is read against;
# drawn from the lines themselves it cannot fall behind them without the test saying so.
cmake_minimum_required(VERSION 3.20)
include(${CMAKE_CURRENT_LIST_DIR}/folder-graph.cmake)

file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/engine/*.h ${SOURCE}/engine/*.cpp)
list(SORT files)
set(folders "")
foreach(file ${files})
  if(NOT file MATCHES "^engine/([^/]+)/")
    continue()
  endif()
  set(from ${CMAKE_MATCH_1})
  list(APPEND folders ${from})
  file(STRINGS ${SOURCE}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"engine/[^/\"]+/")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"engine/([^/\"]+)/.*" "\\1" to "${line}")
    if(NOT to STREQUAL from)
      list(APPEND deps_${from} ${to})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

# The doc lists the folders from the bottom up, an order chosen by hand: the block keeps the
# doc's order, with a folder the doc does not name yet added at the end by name.
file(READ ${SOURCE}/docs/ARCHITECTURE.md doc)
string(REGEX MATCH "<!-- engine-includes -->\n```\n([^`]*)```" found "${doc}")
set(documented "${CMAKE_MATCH_1}")
set(order "")
string(REGEX MATCHALL "(^|\n)[a-z_]+" named "${documented}")
foreach(name ${named})
  string(STRIP "${name}" name)
  if(name IN_LIST folders)
    list(APPEND order ${name})
  endif()
endforeach()
list(SORT folders)
foreach(from ${folders})
  if(NOT from IN_LIST order)
    list(APPEND order ${from})
  endif()
endforeach()

set(block "")
foreach(from ${order})
  folder_line(line "${from}" 14 "" "${deps_${from}}" " " "(nothing)")
  string(APPEND block "${line}\n")
endforeach()

if(NOT CHECK)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${block}")
  return()
endif()

if(NOT found)
  message(FATAL_ERROR "docs/ARCHITECTURE.md has no block after <!-- engine-includes --> for what each engine folder includes")
endif()
if(NOT documented STREQUAL block)
  # Indented, CMake's message keeps the lines as they are, ready to paste over the doc's.
  string(REGEX REPLACE "([^\n]*)\n" "  \\1\n" now "${block}")
  string(REGEX REPLACE "([^\n]*)\n" "  \\1\n" was "${documented}")
  message(FATAL_ERROR "docs/ARCHITECTURE.md says another thing of what each engine folder includes than "
                      "their #include lines; the lines are now (cmake -DSOURCE=. -P tools/engine-includes.cmake):\n"
                      "${now}and the doc has:\n${was}")
endif()
