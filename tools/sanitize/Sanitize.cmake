# The sanitizer build (YANDREL_SANITIZE=ON, `make test-sanitize` in build-sanitize/): every
# native target with AddressSanitizer (with its leak check) and UndefinedBehaviorSanitizer.
# Undefined behaviour stops the program like a memory fault does, so that a test cannot pass
# over it. The undefined-behaviour checker leaves out a floating-point number converted to an
# integer type that cannot hold it (1e308 read into a whole-number field) unless it is asked
# for by name. -O1 keeps the run quick while the reports still point at the right lines.
option(YANDREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(YANDREL_SANITIZE AND NOT EMSCRIPTEN)
  add_compile_options(-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,float-cast-overflow
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
  # GCC 12 warns "may be used uninitialized" inside libstdc++'s own <regex> and <functional>
  # under these flags (the sanitizers' extra code defeats its flow analysis), never in the
  # normal build: the warning stays on there, where it means something.
  add_compile_options(-Wno-maybe-uninitialized)
  # Lets a test stand aside where the checker itself cannot work (see its reason).
  add_compile_definitions(YANDREL_SANITIZER_BUILD=1)
endif()

# yandrel_sanitizer_defaults(TARGET...): the run-time options of the sanitizers built into the
# programs, so that the game and the tests report the same way however they are started
# (ASAN_OPTIONS and friends in the environment still add to them or override them).
function(yandrel_sanitizer_defaults)
  if(NOT YANDREL_SANITIZE OR EMSCRIPTEN)
    return()
  endif()
  set(source ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/SanitizerDefaults.cpp)
  set_property(SOURCE ${source} APPEND PROPERTY COMPILE_DEFINITIONS
               YANDREL_LSAN_SUPPRESSIONS="${CMAKE_CURRENT_FUNCTION_LIST_DIR}/lsan-suppressions.txt")
  foreach(target ${ARGN})
    target_sources(${target} PRIVATE ${source})
    # The libraries loaded at run time must find the program's dlclose as well.
    target_link_options(${target} PRIVATE -Wl,--export-dynamic-symbol=dlclose)
  endforeach()
endfunction()
