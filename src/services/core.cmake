# Card transactions and their parsers (core, no Qt).
add_library(nb_services STATIC
    byte_scan.cpp
    status_replies.cpp
    sms_replies.cpp
    pin_replies.cpp
    call_lines.cpp
    unsolicited_lines.cpp
    sms_record_parser.cpp
    sms_text.cpp
    sms_send_block.cpp
    sms_parts.cpp
    sms_send_queue.cpp
    signal_history.cpp
    reply_wait.cpp
    timed_command.cpp
    query_run.cpp
    run_steps.cpp
    text_query.cpp
    signal_query.cpp
    ruim_lock_query.cpp
    ruim_check.cpp
    volume_query.cpp
    set_volume.cpp
    simple_command.cpp
    pin_command.cpp
    sms_spool_slot.cpp
    sms_reader.cpp
    sms_count_query.cpp
    sms_sender.cpp
    call_command.cpp
    call_dialer.cpp
    call_answerer.cpp
)
target_include_directories(nb_services PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_services PUBLIC nb_storage nb_modem nb_platform)
