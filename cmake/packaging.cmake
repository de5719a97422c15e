# `cpack -G DEB` in a build tree makes a Debian package of what `cmake --install` puts under
# the prefix: the binary, the manual page, the completions, the desktop entry and the
# copyright file, where Debian's policy puts it.
include(GNUInstallDirs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvex)
set(CPACK_PACKAGE_NAME quorvex)
set(CPACK_PACKAGE_VENDOR "Quorvex")
set(CPACK_PACKAGE_CONTACT "Quorvex developers <quorvex@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "prime-number toolbox for the terminal")
set(CPACK_PACKAGE_DESCRIPTION "Checks, factorizes, lists and finds primes exactly for every \
unsigned 64-bit number, in a full-screen terminal application and as a command-line tool.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
# The libraries the binary links, as dpkg-shlibdeps finds them (dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# xdg-user-dirs names the documents folder a shared result is saved in; xdg-utils opens
# addresses and hands mail to the mail program.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "bash-completion, xdg-user-dirs, xdg-utils")
# The window is a package of its own, so the command line's package needs no GTK: `quorvex`
# holds everything installed without a component, `quorvex-gtk` the window (its binary,
# desktop entry, icon and metainfo), each depending on the libraries its binaries link.
if(TARGET quorvex-gtk)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorvex-gtk COMPONENT window)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL Unspecified window)
    set(CPACK_DEBIAN_UNSPECIFIED_PACKAGE_NAME quorvex)
    set(CPACK_DEBIAN_UNSPECIFIED_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_WINDOW_PACKAGE_NAME quorvex-gtk)
    set(CPACK_DEBIAN_WINDOW_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_WINDOW_PACKAGE_SUGGESTS "xdg-user-dirs, xdg-utils")
    set(CPACK_COMPONENT_WINDOW_DESCRIPTION "Quorvex in a GTK window, for the desktop and for Linux phones: the same features as the terminal application.")
endif()
include(CPack)
