# The program's icon for the hicolor theme: the SVG as drawn, and PNGs at
# the fixed sizes that docks and menus without SVG support look for,
# rendered from it at build time.
include(${CMAKE_CURRENT_LIST_DIR}/build_tools.cmake)

add_executable(nb3150-render-icon ${PROJECT_SOURCE_DIR}/packaging/icon/render_icon.cpp)
target_link_libraries(nb3150-render-icon PRIVATE Qt6::Gui Qt6::Svg)
nb_build_tool(nb3150-render-icon)

set(NB_ICON_SVG ${PROJECT_SOURCE_DIR}/data/art/nb3150.svg)
set(NB_ICON_SIZES 48 256)
set(NB_ICON_DIR ${PROJECT_BINARY_DIR}/packaging/icons)
set(icon_pngs "")
foreach(size ${NB_ICON_SIZES})
  set(png ${NB_ICON_DIR}/${size}x${size}/nb3150.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NB_ICON_DIR}/${size}x${size}
    COMMAND nb3150-render-icon ${NB_ICON_SVG} ${size} ${png}
    DEPENDS nb3150-render-icon ${NB_ICON_SVG}
    COMMENT "Icon ${size}x${size}"
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
add_custom_target(nb3150_icons ALL DEPENDS ${icon_pngs})
