# SPDX-License-Identifier: MIT
# The install tree and the Debian package. Under a plain prefix:
#
#   bin/zorps                  the launcher: runs the game in the player's data folder
#   bin/zorps-words            the word list tool
#   libexec/zorps/zorps        the game itself
#   share/zorps/ZWORDS.ZOR     the bundled word list, copied for each player
#   share/man/man6/zorps.6, share/man/man1/zorps-words.1 (gzipped in the package)
#   share/doc/zorps/           README.md, LICENSE-words.txt (both gzipped in the package),
#                              copyright, changelog.gz
#   share/applications/zorps.desktop, share/icons/hicolor/scalable/apps/zorps.svg
#   share/metainfo/io.github.zorps.metainfo.xml
#   share/bash-completion/completions/zorps-words, share/bash-completion/completions/zorps
#
# The package (packaging/make-deb.sh) puts the launcher in games/ and the
# bundled list in share/games/zorps/ instead, as Debian keeps games.
include(GNUInstallDirs)

# Where the player's command and the game's data go, relative to the prefix
# (or absolute), as GNUInstallDirs' own directories: ZORPS_INSTALL_GAMESDIR
# holds the command zorps, ZORPS_INSTALL_GAMESDATADIR the folder zorps/ with
# the bundled list; the package sets them to games and share/games. As in
# GNUInstallDirs, a -D without a type keeps its value as given (a new PATH
# entry would take a relative value as relative to the current folder).
foreach(dir GAMESDIR GAMESDATADIR)
  get_property(zorps_type CACHE ZORPS_INSTALL_${dir} PROPERTY TYPE)
  if(zorps_type STREQUAL "UNINITIALIZED")
    set_property(CACHE ZORPS_INSTALL_${dir} PROPERTY TYPE PATH)
  endif()
endforeach()
set(ZORPS_INSTALL_GAMESDIR ${CMAKE_INSTALL_BINDIR} CACHE PATH "The player's command zorps (bin; games in the package)")
set(ZORPS_INSTALL_GAMESDATADIR ${CMAKE_INSTALL_DATADIR} CACHE PATH
    "Where the folder zorps/ of the game's data goes (share; share/games in the package)")
foreach(dir GAMESDIR GAMESDATADIR)
  if(IS_ABSOLUTE "${ZORPS_INSTALL_${dir}}")
    set(ZORPS_INSTALL_FULL_${dir} "${ZORPS_INSTALL_${dir}}")
  else()
    set(ZORPS_INSTALL_FULL_${dir} "${CMAKE_INSTALL_PREFIX}/${ZORPS_INSTALL_${dir}}")
  endif()
endforeach()

# Who answers for the package: its Maintainer field. A packager who builds
# it for others sets -DZORPS_MAINTAINER="Name <address>".
set(ZORPS_MAINTAINER "The Game of Zorps developers <zorps-devel@lists.zorps.org>" CACHE STRING
    "The Maintainer of the Debian package: \"Name <address>\"")

set(ZORPS_GAME_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zorps)
set(ZORPS_SHARE_DIR ${ZORPS_INSTALL_GAMESDATADIR}/zorps)
set(ZORPS_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/zorps)

# The launcher finds the game and the list relative to itself, so the tree
# works under any prefix (cmake --install --prefix, DESTDIR, the package).
file(RELATIVE_PATH ZORPS_GAME_FROM_BIN ${ZORPS_INSTALL_FULL_GAMESDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/zorps/zorps)
file(RELATIVE_PATH ZORPS_LIST_FROM_BIN ${ZORPS_INSTALL_FULL_GAMESDIR} ${ZORPS_INSTALL_FULL_GAMESDATADIR}/zorps/ZWORDS.ZOR)
configure_file(${CMAKE_CURRENT_LIST_DIR}/zorps.sh.in ${CMAKE_BINARY_DIR}/launcher/zorps @ONLY)

# Writes FILE only when CONTENT differs from what it holds, so an unchanged
# file keeps its time and is not installed again.
function(zorps_write_if_changed file content)
  if(EXISTS "${file}")
    file(READ "${file}" old)
    if(old STREQUAL content)
      return()
    endif()
  endif()
  file(WRITE "${file}" "${content}")
endfunction()

# The copyright file of the package: the game's own note, then the word list's notice.
file(READ ${CMAKE_CURRENT_LIST_DIR}/copyright-head.txt ZORPS_COPYRIGHT_HEAD)
file(READ ${PROJECT_SOURCE_DIR}/data/LICENSE-words.txt ZORPS_WORDS_LICENCE)
zorps_write_if_changed(${CMAKE_BINARY_DIR}/copyright "${ZORPS_COPYRIGHT_HEAD}\n${ZORPS_WORDS_LICENCE}")
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_LIST_DIR}/copyright-head.txt ${PROJECT_SOURCE_DIR}/data/LICENSE-words.txt)

# The changelog, the manual pages and the metainfo, with the version.
include(${CMAKE_CURRENT_LIST_DIR}/metadata.cmake)

install(TARGETS zorps RUNTIME DESTINATION ${ZORPS_GAME_DIR})
install(TARGETS zorps-words RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher/zorps DESTINATION ${ZORPS_INSTALL_GAMESDIR})
install(FILES ${CMAKE_BINARY_DIR}/ZWORDS.ZOR DESTINATION ${ZORPS_SHARE_DIR})
install(FILES ${CMAKE_BINARY_DIR}/man/zorps.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/man/zorps-words.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/data/LICENSE-words.txt ${CMAKE_BINARY_DIR}/copyright
              ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${ZORPS_DOC_DIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${CMAKE_BINARY_DIR}/io.github.zorps.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps-words.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zorps-words)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/zorps.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zorps)
# The package keeps the tool zorps-words in bin/ beside the game in games/,
# which lintian asks about; its note says why.
if(NOT ZORPS_INSTALL_GAMESDIR STREQUAL CMAKE_INSTALL_BINDIR)
  install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
          RENAME zorps)
endif()

# packaging/make-deb.sh configures a build for the package and runs
# cpack -G DEB there, which makes zorps_VERSION_ARCH.deb.
set(CPACK_PACKAGE_NAME zorps)
set(CPACK_PACKAGE_VENDOR "The Game of Zorps developers")
set(CPACK_PACKAGE_CONTACT "${ZORPS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "word-deduction game for the text terminal")
set(CPACK_PACKAGE_DESCRIPTION "The computer picks a secret five-letter word; after each guess it tells
how many letters the guess shares with it. Deduce the word within 20
guesses, noting known and crossed-off letters in the boxes of an
80 x 25 full-screen display. Includes zorps-words, a tool to edit the
word list and to list the words that fit a set of guesses.")
set(CPACK_GENERATOR DEB)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb-tree.cmake)
# For the script above: the tools and the layout this build installs.
set(CPACK_ZORPS_STRIP "${CMAKE_STRIP}")
set(CPACK_ZORPS_GAMESDIR "${ZORPS_INSTALL_GAMESDIR}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
# dpkg-shlibdeps names the exact libraries (libc6, libstdc++6, libncursesw6,
# libtinfo6, ...); without it, the ncurses runtime and the C/C++ libraries by hand.
find_program(ZORPS_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(ZORPS_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libncursesw6, libtinfo6")
endif()
include(CPack)
