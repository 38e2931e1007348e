# Writes the linker's dynamic list of the symbols that the desktop module takes from outside
# itself (undefined in it), and of those it has a copy of that the executable may have as well
# (weak definitions: inline functions, template instances, type information), so that module
# and executable share one of each, as one program would. The executable exports those alone,
# not all of its own, which would add a megabyte of names to it. Symbols that the C and C++
# runtime or SDL provide are listed too; the executable exports only those it defines.
# cmake -DNM=... -DMODULE=yandrel-desktop.so -DOUT=yandrel-desktop.exports -P ExportList.cmake
execute_process(COMMAND ${NM} -D ${MODULE} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} cannot list ${MODULE}: ${err}")
endif()
string(REGEX MATCHALL "[UwWVu] [^\n@]+" names "${out}")
set(list "{\n")
foreach(name ${names})
  string(SUBSTRING "${name}" 2 -1 name)
  string(APPEND list "  ${name};\n")
endforeach()
string(APPEND list "};\n")
# Written only when it changed, so that the executable is linked again only then.
file(WRITE ${OUT}.new "${list}")
execute_process(COMMAND ${CMAKE_COMMAND} -E copy_if_different ${OUT}.new ${OUT})
file(REMOVE ${OUT}.new)
