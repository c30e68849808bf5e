# The install tree and the Debian package.
#
#   bin/zorps                  the launcher: runs the game in the player's data folder
#   bin/zorps-words            the word list tool
#   libexec/zorps/zorps        the game itself
#   share/zorps/ZWORDS.ZOR     the bundled word list, copied for each player
#   share/man/man6/zorps.6, share/man/man1/zorps-words.1 (gzipped in the package)
#   share/doc/zorps/           README.md, LICENSE-words.txt, copyright
include(GNUInstallDirs)

set(ZORPS_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zorps)
set(ZORPS_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/zorps)
set(ZORPS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zorps)

# The launcher finds the game and the list relative to itself, so the tree
# works under any prefix (cmake --install --prefix, DESTDIR, the package).
file(RELATIVE_PATH ZORPS_GAME_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zorps/zorps)
file(RELATIVE_PATH ZORPS_LIST_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/zorps/ZWORDS.ZOR)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zorps.sh.in ${CMAKE_BINARY_DIR}/launcher/zorps @ONLY)

# The copyright file of the package: the game's own note, then the word list's notice.
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright-head.txt ZORPS_COPYRIGHT_HEAD)
file(READ ${PROJECT_SOURCE_DIR}/data/LICENSE-words.txt ZORPS_WORDS_LICENCE)
file(WRITE ${CMAKE_BINARY_DIR}/copyright "${ZORPS_COPYRIGHT_HEAD}\n${ZORPS_WORDS_LICENCE}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/copyright-head.txt ${PROJECT_SOURCE_DIR}/data/LICENSE-words.txt)

install(TARGETS zorps RUNTIME DESTINATION ${ZORPS_GAME_DIR})
install(TARGETS zorps-words RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/zorps DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/ZWORDS.ZOR DESTINATION ${ZORPS_SHARE_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/zorps.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/zorps-words.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/data/LICENSE-words.txt ${CMAKE_BINARY_DIR}/copyright
        DESTINATION ${ZORPS_DOC_DIR})

# cpack -G DEB in the build folder makes zorps_VERSION_ARCH.deb.
set(CPACK_PACKAGE_NAME zorps)
set(CPACK_PACKAGE_VENDOR "The Game of Zorps developers")
set(CPACK_PACKAGE_CONTACT "The Game of Zorps developers <zorps@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-deduction game for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION "The computer picks a secret five-letter word; after each guess it tells
how many letters the guess shares with it. Deduce the word within 20
guesses, noting known and crossed-off letters in the boxes of an
80 x 25 full-screen display. Includes zorps-words, a tool to edit the
word list and to list the words that fit a set of guesses.")
set(CPACK_GENERATOR DEB)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-pages.cmake)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps names the exact libraries (libc6, libstdc++6, libncursesw6,
# libtinfo6, ...); without it, the ncurses runtime and the C/C++ libraries by hand.
find_program(ZORPS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZORPS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6")
endif()
include(CPack)
