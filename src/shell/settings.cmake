# Settings store and the file-backed credential store (core, no Qt).
add_library(nb_settings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ini_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_conversions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_credentials.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dial_password.cpp
)
target_include_directories(nb_settings PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_settings PUBLIC nb_platform)

# The desktop keyring, where one is installed.
if(Qt6Keychain_FOUND)
  add_library(nb_keychain STATIC ${CMAKE_CURRENT_LIST_DIR}/keychain_credentials.cpp)
  target_link_libraries(nb_keychain PUBLIC nb_settings qt6keychain Qt6::Core)
endif()
