# What the call and message pages write beside the card: history rows and
# the spool of received messages (core, no Qt).
add_library(nb_service_records STATIC
    ${CMAKE_CURRENT_LIST_DIR}/history_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_spool.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_spool_flush.cpp
)
target_include_directories(nb_service_records PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_service_records PUBLIC nb_services nb_storage nb_platform)

# The dial pad, incoming-call, message send and message read pages (Qt).
add_library(nb_service_pages STATIC
    ${CMAKE_CURRENT_LIST_DIR}/service_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_controls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/call_duration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dtmf_pad.cpp
    ${CMAKE_CURRENT_LIST_DIR}/call_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/incoming_call_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/number_completer.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_send_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_read_page.cpp
)
target_include_directories(nb_service_pages PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_service_pages PUBLIC
    nb_service_records nb_services nb_storage nb_dialup nb_ui nb_platform_qt Qt6::Widgets)
