# The Debian package (cpack -G DEB, or `make package`). Its dependencies
# are runtime packages only: the libraries the binaries link, with their
# versions, found by dpkg-shlibdeps, and by name what is loaded or run.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME nb3150)
set(CPACK_PACKAGE_VENDOR LUMO)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "manager for the LUMO NB-3150 CDMA2000 1x modem card")
set(CPACK_PACKAGE_DESCRIPTION [=[
One window onto the LUMO NB-3150 PCMCIA card: packet data through pppd,
short messages on the RUIM, voice calls, a phone book and the histories
of calls, messages and data sessions. A simulated card lets the program
be tried without the hardware.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "NB-3150 card manager developers")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The keyring, pppd, pkexec and Qt's own translations are loaded or run,
# not linked; without pkexec the dial page says what an administrator runs
# instead.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6keychain1, ppp, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-noto-cjk, pkexec")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst ${PROJECT_SOURCE_DIR}/packaging/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
