# Fails when a file under src runs a local event loop: a wait that pumps
# events by hand runs any handler inside another one. Work that waits is
# started, and finished by its answer.
cmake_policy(VERSION 3.16)
file(GLOB_RECURSE source_files ${SRC}/*.h ${SRC}/*.cpp)
set(faults "")
foreach(f ${source_files})
  file(STRINGS ${f} lines REGEX "QEventLoop|processEvents[ \t]*\\(")
  foreach(line ${lines})
    file(RELATIVE_PATH rel ${SRC} ${f})
    string(STRIP "${line}" line)
    list(APPEND faults "${rel}: ${line}")
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "src must not run a local event loop:\n  ${text}")
endif()
