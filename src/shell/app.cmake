# The main window hub: activity state, pages, ringing, routing (Qt).
add_library(nb_hub STATIC
    ${CMAKE_CURRENT_LIST_DIR}/activity_state.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ring_tracker.cpp
    ${CMAKE_CURRENT_LIST_DIR}/caller_name_lookup.cpp
    ${CMAKE_CURRENT_LIST_DIR}/page_host.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_hooks.cpp
    ${CMAKE_CURRENT_LIST_DIR}/test_command_feed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_dlg.cpp
    ${CMAKE_CURRENT_LIST_DIR}/main_dlg_messages.cpp
)
target_include_directories(nb_hub PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_hub PUBLIC
    nb_shell_windows nb_ui nb_platform_qt nb_services nb_storage nb_settings Qt6::Widgets)

# The application on the real card: its windows, start-up, the live card
# link, and the simulated card for --simulate.
add_library(nb_app STATIC
    ${CMAKE_CURRENT_LIST_DIR}/program_windows.cpp
    ${CMAKE_CURRENT_LIST_DIR}/dial_password_source.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_port_name.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_pin.cpp
    ${CMAKE_CURRENT_LIST_DIR}/live_card_link.cpp
    ${CMAKE_CURRENT_LIST_DIR}/startup_sequence.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulate_mode.cpp
    ${CMAKE_CURRENT_LIST_DIR}/simulate_menu.cpp
    ${CMAKE_CURRENT_LIST_DIR}/termination_signal.cpp
    ${CMAKE_CURRENT_LIST_DIR}/card_app.cpp
)
target_link_libraries(nb_app PUBLIC
    nb_hub nb_service_pages nb_dialup_pages nb_storage_windows
    nb_monitor nb_services nb_modem nb_dialup nb_settings nb_cardsim)
target_compile_definitions(nb_app PRIVATE NB_SOURCE_DATA_DIR="${PROJECT_SOURCE_DIR}/data")
if(TARGET nb3150-keychain)
  target_compile_definitions(nb_app PRIVATE NB_HAVE_KEYCHAIN=1)
endif()

add_executable(nb3150 ${PROJECT_SOURCE_DIR}/src/main.cpp)
target_link_libraries(nb3150 PRIVATE nb_app)
add_dependencies(nb3150 ${nb_modules})
