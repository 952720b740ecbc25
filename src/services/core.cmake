# Card transactions and their parsers (core, no Qt).
add_library(nb_services STATIC
    signal_history.cpp
)
target_include_directories(nb_services PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_services PUBLIC nb_modem nb_platform)
