# Dial-up core: the phone book and pppd, the session, traffic and usage
# records (no Qt).
# The files pppd reads, apart: the privileged dial-up helper links only these.
add_library(nb_dial_files STATIC
    ${CMAKE_CURRENT_LIST_DIR}/option_words.cpp
    ${CMAKE_CURRENT_LIST_DIR}/private_file.cpp
    ${CMAKE_CURRENT_LIST_DIR}/chat_script.cpp
    ${CMAKE_CURRENT_LIST_DIR}/system_peer.cpp
)
target_include_directories(nb_dial_files PUBLIC ${PROJECT_SOURCE_DIR}/src)

add_library(nb_dialup STATIC
    ${CMAKE_CURRENT_LIST_DIR}/entry_name.cpp
    ${CMAKE_CURRENT_LIST_DIR}/entry_file_format.cpp
    ${CMAKE_CURRENT_LIST_DIR}/phone_book.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dial_errors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pppd_log_parser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pppd_command.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_info.cpp
    ${CMAKE_CURRENT_LIST_DIR}/connection_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/pppd_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/remote_access.cpp
    ${CMAKE_CURRENT_LIST_DIR}/traffic_stats.cpp
    ${CMAKE_CURRENT_LIST_DIR}/traffic_tick.cpp
    ${CMAKE_CURRENT_LIST_DIR}/net_recorder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/net_record_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/usage_time.cpp
    ${CMAKE_CURRENT_LIST_DIR}/usage_totals.cpp
    ${CMAKE_CURRENT_LIST_DIR}/usage_note_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/usage_allowance.cpp
    ${CMAKE_CURRENT_LIST_DIR}/reconnect_schedule.cpp
    ${CMAKE_CURRENT_LIST_DIR}/signal_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_entry.cpp
    ${CMAKE_CURRENT_LIST_DIR}/post_session_check.cpp
    ${CMAKE_CURRENT_LIST_DIR}/port_return.cpp
    ${CMAKE_CURRENT_LIST_DIR}/connection_monitor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialup_session.cpp
)
target_include_directories(nb_dialup PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_dialup PUBLIC nb_dial_files nb_services nb_modem nb_storage nb_platform)
