# The manual page nb3150.1, made at build time from the program's own usage
# and version texts and the hand-written FILES and PERMISSIONS sections.
include(${CMAKE_CURRENT_LIST_DIR}/build_tools.cmake)

add_library(nb_manpage STATIC ${PROJECT_SOURCE_DIR}/packaging/manpage/usage_man_page.cpp)
target_include_directories(nb_manpage PUBLIC ${PROJECT_SOURCE_DIR}/packaging/manpage)
nb_build_tool(nb_manpage)

# The command line's source is plain C++; compiled in here, the tool needs
# none of the program's libraries.
add_executable(nb3150-manpage
    ${PROJECT_SOURCE_DIR}/packaging/manpage/make_man_page.cpp
    ${PROJECT_SOURCE_DIR}/src/core/remote/command_line.cpp)
target_include_directories(nb3150-manpage PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb3150-manpage PRIVATE nb_manpage)
nb_build_tool(nb3150-manpage)

set(NB_MAN_SECTIONS ${PROJECT_SOURCE_DIR}/packaging/manpage/sections.roff)
set(NB_MAN_PAGE ${PROJECT_BINARY_DIR}/packaging/nb3150.1)
add_custom_command(OUTPUT ${NB_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/packaging
  COMMAND nb3150-manpage ${NB_MAN_SECTIONS} ${NB_MAN_PAGE}
  DEPENDS nb3150-manpage ${NB_MAN_SECTIONS}
  COMMENT "Manual page nb3150.1"
  VERBATIM)
add_custom_target(nb3150_man_page ALL DEPENDS ${NB_MAN_PAGE})
