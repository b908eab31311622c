# Writes OUTPUT, a header of the precompiled set, whose text changes whenever
# any file the set is made from changes its time stamp or its size, in either
# direction. The build's own dependency check only notices an input newer than
# the precompiled header; a package upgrade or downgrade can give a system
# header an older time stamp, and the compiler then refuses the stale set
# ("has been modified since the precompiled header was built"). This header is
# part of the set, so a change here rebuilds it. OUTPUT is written only when
# its text changes, so an unchanged tree rebuilds nothing.
#
#   cmake -DOUTPUT=file.h -DLIST=headers.hxx -P PchInputs.cmake -- COMPILER [FLAGS...]
#
# LIST includes the set's headers; COMPILER and FLAGS list its dependencies (-M).
set(command)
set(seen_separator OFF)
foreach(i RANGE ${CMAKE_ARGC})
  if(seen_separator AND DEFINED CMAKE_ARGV${i})
    list(APPEND command "${CMAKE_ARGV${i}}")
  elseif("${CMAKE_ARGV${i}}" STREQUAL "--")
    set(seen_separator ON)
  endif()
endforeach()

execute_process(COMMAND ${command} -M -x c++-header ${LIST}
                OUTPUT_VARIABLE deps RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
  # The precompiled set's own build reports what is wrong; here it is only made again.
  string(TIMESTAMP now "%s")
  set(text "// The inputs could not be listed (${now}); the precompiled headers are made again.\n")
else()
  string(REPLACE "\\\n" " " deps "${deps}")
  string(REGEX REPLACE "^[^:]*:" "" deps "${deps}")
  separate_arguments(deps UNIX_COMMAND "${deps}")
  set(listing "")
  foreach(file IN LISTS deps)
    if(EXISTS "${file}" AND NOT file STREQUAL LIST)
      file(TIMESTAMP "${file}" time "%s" UTC)
      file(SIZE "${file}" size)
      string(APPEND listing "${file} ${time} ${size}\n")
    endif()
  endforeach()
  list(LENGTH deps count)
  string(SHA256 hash "${listing}")
  set(text "// ${count} inputs of the precompiled headers, their times and sizes: ${hash}\n")
endif()

if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
