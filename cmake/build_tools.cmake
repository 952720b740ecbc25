# Programs that run during the build itself (icons, manual page). They are
# built plain even in a checked build: a sanitizer's report at their exit
# would fail the build, and they are not what is being checked.
include_guard(GLOBAL)

function(nb_build_tool target)
  foreach(property COMPILE_OPTIONS LINK_OPTIONS)
    get_target_property(options ${target} ${property})
    if(options)
      list(FILTER options EXCLUDE REGEX "^-fsanitize|^-fno-sanitize")
      set_target_properties(${target} PROPERTIES ${property} "${options}")
    endif()
  endforeach()
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
endfunction()
