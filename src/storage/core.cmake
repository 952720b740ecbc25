# Tables on SQLite (core, no Qt).
add_library(nb_storage STATIC
    ${CMAKE_CURRENT_LIST_DIR}/db_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/store_error.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db_statement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db_connection.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db_schema.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stored_rows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/number_key.cpp
    ${CMAKE_CURRENT_LIST_DIR}/schema_step.cpp
    ${CMAKE_CURRENT_LIST_DIR}/unread_marks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/search_query.cpp
    ${CMAKE_CURRENT_LIST_DIR}/row_search.cpp
    ${CMAKE_CURRENT_LIST_DIR}/number_choices.cpp
    ${CMAKE_CURRENT_LIST_DIR}/part_prefix.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conversation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/db_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stored_time.cpp
    ${CMAKE_CURRENT_LIST_DIR}/net_time_table.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_quarantine.cpp
)
target_include_directories(nb_storage PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_storage PUBLIC nb_platform PkgConfig::SQLITE3)
