# What `cmake --install` puts where. The program looks for its data at
# ../share/lumo-nb3150 from its own folder, so bin and share stay siblings
# whatever GNUInstallDirs would say.
set(NB_INSTALL_DATA share/lumo-nb3150)

install(TARGETS nb3150 nb3150-cardsim RUNTIME DESTINATION bin)

# The installed data: what a program folder is laid out from.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/skin ${PROJECT_SOURCE_DIR}/data/help
        DESTINATION ${NB_INSTALL_DATA})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/sound/ring ${PROJECT_SOURCE_DIR}/data/sound/sms
        DESTINATION ${NB_INSTALL_DATA}/sound)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/art/ DESTINATION ${NB_INSTALL_DATA}/art
        FILES_MATCHING PATTERN "*.svg")

# Desktop integration.
set(NB_METAINFO ${PROJECT_BINARY_DIR}/packaging/com.lumo.nb3150.metainfo.xml)
configure_file(${PROJECT_SOURCE_DIR}/packaging/com.lumo.nb3150.metainfo.xml.in ${NB_METAINFO} @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/nb3150.desktop DESTINATION share/applications)
install(FILES ${NB_METAINFO} DESTINATION share/metainfo)
install(FILES ${NB_ICON_SVG} DESTINATION share/icons/hicolor/scalable/apps)
foreach(size ${NB_ICON_SIZES})
  install(FILES ${NB_ICON_DIR}/${size}x${size}/nb3150.png DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${NB_MAN_PAGE} DESTINATION share/man/man1)

# The card's port for the dialout group, without root.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/60-nb3150.rules DESTINATION lib/udev/rules.d)

# Dial-up for an ordinary user in group dip: what pppd takes only from root
# (conffiles, listed in packaging/conffiles), and the helper that rewrites
# them for another number or port, allowed by its own polkit action.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/etc/ppp/peers/nb3150 DESTINATION /etc/ppp/peers)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/etc/chatscripts/nb3150 DESTINATION /etc/chatscripts)
install(TARGETS nb3150-dial-setup RUNTIME DESTINATION libexec)
# The simulated data link of --simulate.
install(TARGETS nb3150-demo-pppd RUNTIME DESTINATION libexec)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/com.lumo.nb3150.dial-setup.policy DESTINATION share/polkit-1/actions)
