# Dial-up windows: the page, the speed window, the usage records, the dial
# prompts and the settings sheet (Qt).
add_library(nb_dialup_pages STATIC
    ${CMAKE_CURRENT_LIST_DIR}/speed_graph.cpp
    ${CMAKE_CURRENT_LIST_DIR}/speed_wnd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/low_signal_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dial_prompt_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dialup_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/usage_summary_view.cpp
    ${CMAKE_CURRENT_LIST_DIR}/net_record_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/sound_file_names.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setting_ring_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setting_skin_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setting_dial_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setting_usage_page.cpp
    ${CMAKE_CURRENT_LIST_DIR}/setting_sheet.cpp
)
target_include_directories(nb_dialup_pages PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_dialup_pages PUBLIC
    nb_dialup nb_ui nb_storage nb_storage_windows nb_settings nb_platform_qt Qt6::Widgets Qt6::Charts)
