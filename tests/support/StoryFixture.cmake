# The frozen story that the tests of the game's rules play (tests/data/story-fixture): the
# shipped content with the story's files laid over it, so that the fixture borrows the art,
# the front end and its texts from content/ instead of holding a second copy of them.
#
#   cmake -DCONTENT=content -DFIXTURE=tests/data/story-fixture [-DVARIANT=DIR] -DOUT=DIR -P StoryFixture.cmake
#       writes the fixture's content root to DIR: content/ copied, the story's folders of
#       content/ (comics, dialogues, level pictures) replaced by the fixture's, its other files
#       laid over, and the fixture's texts (Resources/loca.json) laid over content's text by
#       text, so that a front-end text content/ adds or changes is there too. A variant's
#       folder (-DVARIANT, tests/data/story-fixture-variants/NAME) is laid over the fixture the same way.
#   cmake -DCONTENT=content -DFIXTURE=tests/data/story-fixture -DCHECK=ON -P StoryFixture.cmake
#       fails when a file that the fixture names and does not hold itself is missing from
#       content/, or when the fixture's README does not list exactly these borrowed files.

foreach(var CONTENT OUT)
  if(DEFINED ${var})
    get_filename_component(${var} "${${var}}" ABSOLUTE)
  endif()
endforeach()
set(layers "")
foreach(layer IN LISTS FIXTURE VARIANT)
  get_filename_component(layer "${layer}" ABSOLUTE)
  list(APPEND layers ${layer})
endforeach()
set(FIXTURE ${layers})

# Every "folder/name" reference of a content file to another one (names go without extension).
function(references file out)
  file(READ ${file} text)
  string(REGEX MATCHALL "\"(art|audio|materials|animation|templates|scenes|Resources)/[^\"]+\"" found "${text}")
  set(names "")
  foreach(name IN LISTS found)
    string(REPLACE "\"" "" name "${name}")
    list(APPEND names ${name})
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Whether ROOT holds NAME with some extension (or as it is).
function(holds root name out)
  file(GLOB candidates ${root}/${name}.* ${root}/${name})
  set(found FALSE)
  foreach(candidate IN LISTS candidates)
    if(NOT IS_DIRECTORY ${candidate})
      set(found TRUE)
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

cmake_policy(SET CMP0057 NEW)
if(CHECK)
  file(GLOB_RECURSE own RELATIVE ${FIXTURE} ${FIXTURE}/*.json)
  set(pending "")
  foreach(name IN LISTS own)
    references(${FIXTURE}/${name} found)
    list(APPEND pending ${found})
  endforeach()
  # What the fixture borrows, and what a borrowed file names in turn (a material's picture).
  set(borrowed "")
  set(missing "")
  while(pending)
    list(POP_FRONT pending name)
    if("${name}" IN_LIST borrowed OR "${name}" IN_LIST missing)
      continue()
    endif()
    holds(${FIXTURE} ${name} in_fixture)
    if(in_fixture)
      continue()
    endif()
    holds(${CONTENT} ${name} in_content)
    if(NOT in_content)
      list(APPEND missing ${name})
      continue()
    endif()
    list(APPEND borrowed ${name})
    file(GLOB files ${CONTENT}/${name}.json)
    foreach(json IN LISTS files)
      references(${json} more)
      list(APPEND pending ${more})
    endforeach()
  endwhile()
  list(SORT borrowed)
  if(missing)
    list(JOIN missing "\n  " shown)
    message(FATAL_ERROR "The story fixture (${FIXTURE}) borrows files from ${CONTENT} that are no longer there:\n  ${shown}\n"
                        "Copy them from an earlier commit into the fixture at the same path, so that the tests of the "
                        "game's rules keep their story, and move their lines in the fixture's README from the borrowed "
                        "list to its own files.")
  endif()
  # The README's list: the lines "- NAME" between its two markers.
  file(STRINGS ${FIXTURE}/README.md lines)
  set(listed "")
  set(inside FALSE)
  foreach(line IN LISTS lines)
    if(line MATCHES "^<!-- borrowed: begin -->")
      set(inside TRUE)
    elseif(line MATCHES "^<!-- borrowed: end -->")
      set(inside FALSE)
    elseif(inside AND line MATCHES "^- (.+)$")
      list(APPEND listed ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT listed STREQUAL borrowed)
    list(JOIN borrowed "\n- " shown)
    message(FATAL_ERROR "The borrowed list in ${FIXTURE}/README.md is not what the fixture borrows from ${CONTENT}; "
                        "between its markers it should read:\n- ${shown}")
  endif()
  return()
endif()

file(REMOVE_RECURSE ${OUT})
file(COPY ${CONTENT}/ DESTINATION ${OUT})
list(GET FIXTURE 0 story)
# The story's own folders hold the fixture's files alone: a comics or dialogue the shipped
# story adds is no part of the frozen one.
foreach(folder Resources/Comics Resources/Dialogues Resources/LevelScreenshots)
  file(REMOVE_RECURSE ${OUT}/${folder})
endforeach()
# The level pictures of the levels the fixture borrows (the test level).
file(GLOB pictures RELATIVE ${CONTENT}/Resources/LevelScreenshots ${CONTENT}/Resources/LevelScreenshots/*)
foreach(name IN LISTS pictures)
  string(REGEX REPLACE "\\.[^.]*$" "" level ${name})
  if(NOT EXISTS ${story}/templates/${level}.json)
    file(COPY ${CONTENT}/Resources/LevelScreenshots/${name} DESTINATION ${OUT}/Resources/LevelScreenshots)
  endif()
endforeach()
file(READ ${CONTENT}/Resources/loca.json texts)
# The story, then a variant's few changed files.
foreach(layer IN LISTS FIXTURE)
  file(GLOB_RECURSE overlay RELATIVE ${layer} ${layer}/*)
  foreach(name IN LISTS overlay)
    if(name STREQUAL "README.md" OR name STREQUAL "Resources/loca.json")
      continue()
    endif()
    get_filename_component(folder ${OUT}/${name} DIRECTORY)
    file(MAKE_DIRECTORY ${folder})
    # Copied whatever the times: file(COPY) leaves out a file whose copy has the same time,
    # and a checkout gives the fixture's file and a variant's the same one.
    file(COPY_FILE ${layer}/${name} ${OUT}/${name})
  endforeach()
  # The texts: the ones so far, with the layer's in place of those of the same id.
  if(NOT EXISTS ${layer}/Resources/loca.json)
    continue()
  endif()
  file(READ ${layer}/Resources/loca.json story_texts)
  foreach(table static_loca dynamic_loca)
    string(JSON count ERROR_VARIABLE no_table LENGTH "${story_texts}" ${table})
    if(no_table OR count EQUAL 0)
      continue()
    endif()
    string(JSON present ERROR_VARIABLE absent GET "${texts}" ${table})
    if(absent)
      string(JSON texts SET "${texts}" ${table} "{}")
    endif()
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON id MEMBER "${story_texts}" ${table} ${i})
      string(JSON text GET "${story_texts}" ${table} ${id})
      string(JSON texts SET "${texts}" ${table} ${id} "${text}")
    endforeach()
  endforeach()
endforeach()
file(WRITE ${OUT}/Resources/loca.json "${texts}\n")
