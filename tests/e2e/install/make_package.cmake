# Test fixture: builds the Debian package with cpack into OUT and unpacks
# it into OUT/root, as `dpkg -i` would lay it out, without installing it.
#   cmake -DCPACK=... -DCONFIG=.../CPackConfig.cmake -DOUT=... -P make_package.cmake
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(COMMAND ${CPACK} -G DEB -B ${OUT} --config ${CONFIG}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cpack failed (${result}):\n${output}")
endif()
file(GLOB debs ${OUT}/*.deb)
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one package in ${OUT}, found ${count}:\n${output}")
endif()
file(RENAME ${debs} ${OUT}/nb3150.deb)
execute_process(COMMAND dpkg-deb -x ${OUT}/nb3150.deb ${OUT}/root
                RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "dpkg-deb -x failed (${result}):\n${output}")
endif()
file(REMOVE_RECURSE ${OUT}/_CPack_Packages)
