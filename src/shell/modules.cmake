# Parts loaded when first needed, so that the program at rest maps neither
# the sound stack nor the keyring: MODULE libraries beside the program in
# the build, in lib/nb3150 once installed. They link none of our static
# libraries; what they need crosses in their one entry.
add_library(nb3150-sound MODULE ${CMAKE_CURRENT_LIST_DIR}/sound_module.cpp)
target_include_directories(nb3150-sound PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb3150-sound PRIVATE Qt6::Multimedia)
set(nb_modules nb3150-sound)

if(Qt6Keychain_FOUND)
  add_library(nb3150-keychain MODULE
      ${CMAKE_CURRENT_LIST_DIR}/keychain_module.cpp
      ${CMAKE_CURRENT_LIST_DIR}/keychain_credentials.cpp)
  target_include_directories(nb3150-keychain PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(nb3150-keychain PRIVATE qt6keychain Qt6::Core)
  list(APPEND nb_modules nb3150-keychain)
endif()

set_target_properties(${nb_modules} PROPERTIES PREFIX "" CXX_VISIBILITY_PRESET hidden)
install(TARGETS ${nb_modules} LIBRARY DESTINATION lib/nb3150)
