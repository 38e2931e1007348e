# Fails when code outside engine/object asks for the current world.
#   cmake -DSOURCE=. -P tools/current-world.cmake
# Code that has a component or an object reaches the world through it and passes it on; a
# call to World::Current() elsewhere would make that code answer for whichever world happens
# to run, which a second world (a test beside the game, a tool) gets wrong without a sound.
cmake_minimum_required(VERSION 3.20)
if(NOT SOURCE)
  message(FATAL_ERROR "give the repository with -DSOURCE=DIR")
endif()
get_filename_component(SOURCE "${SOURCE}" ABSOLUTE)

set(faults "")
foreach(dir app engine game tools bench tests)
  file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/${dir}/*.h ${SOURCE}/${dir}/*.cpp)
  list(SORT files)
  foreach(file ${files})
    if(file MATCHES "^engine/object/")
      continue()
    endif()
    file(STRINGS ${SOURCE}/${file} calls REGEX "World::Current[ \t]*\\(")
    foreach(line ${calls})
      string(STRIP "${line}" line)
      string(APPEND faults "\n  ${file}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "World::Current() is the object system's own; pass the world instead:${faults}")
endif()
message(STATUS "only engine/object asks for the current world")
