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
include(CPack)
