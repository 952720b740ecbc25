# The texts the phone book and history lists show and export (core, no Qt).
add_library(nb_phonebook_core STATIC
    ${CMAKE_CURRENT_LIST_DIR}/number_split.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_cells.cpp
    ${CMAKE_CURRENT_LIST_DIR}/gbk_text.cpp
    ${CMAKE_CURRENT_LIST_DIR}/phone_book_export.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contact_cards.cpp
)
target_include_directories(nb_phonebook_core PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_phonebook_core PUBLIC nb_storage nb_platform)

# Phone book and history list windows (Qt).
add_library(nb_storage_windows STATIC
    ${CMAKE_CURRENT_LIST_DIR}/record_list_model.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_list.cpp
    ${CMAKE_CURRENT_LIST_DIR}/anchor_placement.cpp
    ${CMAKE_CURRENT_LIST_DIR}/list_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/shown_values.cpp
    ${CMAKE_CURRENT_LIST_DIR}/contact_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/phone_book_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/record_detail_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/call_detail_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_detail_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/history_list_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/call_list_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_list_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_inbox_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sms_outbox_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/add_contact.cpp
    ${CMAKE_CURRENT_LIST_DIR}/conversations_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/import_preview_dlg.cpp
)
target_include_directories(nb_storage_windows PUBLIC ${PROJECT_SOURCE_DIR}/src)
# nb_settings: the export replaces its file the way the settings file is replaced.
target_link_libraries(nb_storage_windows PUBLIC nb_phonebook_core nb_storage nb_settings nb_ui Qt6::Widgets)
