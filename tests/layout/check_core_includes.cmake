# Fails when a file under src/core reaches Qt or the windows: the core must
# build and run without either.
file(GLOB_RECURSE core_files ${SRC}/core/*.h ${SRC}/core/*.cpp)
set(faults "")
foreach(f ${core_files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[a-z]*/[^>]*)>"
       OR line MATCHES "#[ \t]*include[ \t]*\"(gui|modules)/")
      file(RELATIVE_PATH rel ${SRC} ${f})
      string(STRIP "${line}" line)
      list(APPEND faults "${rel}: ${line}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "src/core must not include Qt or src/gui:\n  ${text}")
endif()
