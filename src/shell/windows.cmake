# The command-line remote's requests and status lines, and the decision
# which events become desktop notices (core, no Qt).
add_library(nb_remote STATIC
    remote_command.cpp
    remote_status.cpp
    desktop_notifier.cpp
)
target_include_directories(nb_remote PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(nb_remote PUBLIC nb_platform)

# Small windows of the shell: splash, PIN, chooser, About, tray, help, single
# instance, command line, program folder, sounds (Qt).
add_library(nb_shell_windows STATIC
    splash_dlg.cpp
    pin_dlg.cpp
    history_chooser_page.cpp
    about_dlg.cpp
    tray_icon.cpp
    tray_menu.cpp
    tray_tip.cpp
    help_window.cpp
    instance_watcher.cpp
    local_socket.cpp
    local_connection.cpp
    remote_server.cpp
    remote_client.cpp
    freedesktop_notices.cpp
    sleep_watch.cpp
    command_line.cpp
    program_folder.cpp
    sound_player.cpp
)
target_link_libraries(nb_shell_windows PUBLIC
    nb_ui nb_platform_qt nb_remote
    Qt6::Widgets Qt6::Svg Qt6::DBus
)
