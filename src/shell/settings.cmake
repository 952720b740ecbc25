# Settings store and the file-backed credential store (core, no Qt).
add_library(nb_settings STATIC
    ${CMAKE_CURRENT_LIST_DIR}/ini_document.cpp
    ${CMAKE_CURRENT_LIST_DIR}/config_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_conversions.cpp
    ${CMAKE_CURRENT_LIST_DIR}/settings_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/file_credentials.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dial_password.cpp
    ${CMAKE_CURRENT_LIST_DIR}/keyring_on_demand.cpp
)
target_include_directories(nb_settings PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_settings PUBLIC nb_platform)
