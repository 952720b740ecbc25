# Unsolicited event monitor (core, no Qt).
add_library(nb_monitor STATIC event_monitor.cpp)
target_include_directories(nb_monitor PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_monitor PUBLIC nb_services nb_modem nb_platform)
